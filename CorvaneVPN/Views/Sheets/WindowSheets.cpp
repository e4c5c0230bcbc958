/*
 * Asks windowOwned for the widget's window's router, with MacSheets as its type.
 */
#include "Views/Sheets/WindowSheets.h"

#include "Billing/MacSheets.h"

#include "Kit/Support/WindowOwned.h"

namespace corvane {

MacSheets& windowSheets(QWidget* widget) {
    return windowOwned<MacSheets>(widget);
}

} // namespace corvane
