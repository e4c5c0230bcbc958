#pragma once

#include "Kit/Sheet/BottomSheet.h"
#include "Kit/Sheet/SheetContent.h"

#include <QObject>
#include <QPointer>

class QWidget;

namespace corvane {

class BoolState;

// A sheet a page shows over its window from a flag of its own (the step-up sheet, the two-factor
// setup, a confirmation): shown while the flag is up, closed by a click on the scrim or Escape
// (unless the content says it is not dismissible), by closeSheet() from inside or by dismiss().
// The content is deleted once it has left the screen, so every presentation starts afresh.
class PageSheet : public QObject {
    Q_OBJECT
public:
    explicit PageSheet(QWidget* page);
    // The sheet lies over the window but belongs to the page: it goes with it.
    ~PageSheet() override;

    // Shows the content (the sheet takes it), replacing what was shown.
    void present(SheetContent* content);
    bool isPresented() const;
    SheetContent* content() const { return m_content; }
    BottomSheet* sheet() const { return m_sheet; }

public Q_SLOTS:
    void dismiss();

Q_SIGNALS:
    // The flag went down: the page forgets what the sheet was for.
    void closed();

private:
    BottomSheet* sheetOverWindow();

    QWidget* m_page;
    BoolState* m_presented;
    QPointer<BottomSheet> m_sheet;
    QPointer<SheetContent> m_content;
};

} // namespace corvane
