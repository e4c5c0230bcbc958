#pragma once

#include "Kit/Sheet/BottomSheet.h"
#include "Kit/Sheet/Sheet.h"
#include "Kit/Sheet/SheetContent.h"

class QWidget;

namespace corvane {

// A page's sheet over its window that shows a content given afresh each time (the step-up sheet,
// the two-factor setup): present() gives the content and opens, the content goes once the sheet has
// closed. The names of an earlier way of showing sheets, kept for the pages that still use them.
class PageSheet : public Sheet {
    Q_OBJECT
public:
    explicit PageSheet(QWidget* page);

    // Shows the content (the sheet takes it), replacing what was shown.
    void present(SheetContent* content);
    bool isPresented() const { return isOpen(); }
    SheetContent* content() const { return qobject_cast<SheetContent*>(Sheet::content()); }
    BottomSheet* sheet() const { return bottomSheet(); }

public Q_SLOTS:
    void dismiss() { close(); }
};

} // namespace corvane
