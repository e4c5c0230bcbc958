/*
 * Hands each presented content to Sheet::openWith(), which replaces, then opens.
 */
#include "Kit/Sheet/PageSheet.h"

namespace corvane {

PageSheet::PageSheet(QWidget* page) : Sheet(page) {}

void PageSheet::present(SheetContent* content) {
    openWith(content);
}

} // namespace corvane
