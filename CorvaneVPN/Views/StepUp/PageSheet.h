#pragma once

#include "Kit/Sheet/BottomSheet.h"

#include <QObject>
#include <QPointer>

class QWidget;

namespace corvane {

class BoolState;

// A sheet a page shows over its window from a flag of its own (the step-up sheet, the two-factor
// setup): shown while the flag is up, closed by a click on the scrim (unless the content forbids
// it), by the content's dismissRequested() signal or by dismiss(). The content is deleted once it
// has left the screen, so every presentation starts afresh.
class PageSheet : public QObject {
    Q_OBJECT
public:
    explicit PageSheet(QWidget* page);
    // The sheet lies over the window but belongs to the page: it goes with it.
    ~PageSheet() override;

    // Shows the content (the sheet takes it), replacing what was shown.
    void present(QWidget* content);
    bool isPresented() const;
    QWidget* content() const { return m_content; }
    BottomSheet* sheet() const { return m_sheet; }

public Q_SLOTS:
    void dismiss();
    // Whether a click on the scrim closes the sheet.
    void setDismissible(bool dismissible);

Q_SIGNALS:
    // The flag went down: the page forgets what the sheet was for.
    void closed();

private:
    BottomSheet* sheetOverWindow();

    QWidget* m_page;
    BoolState* m_presented;
    QPointer<BottomSheet> m_sheet;
    QPointer<QWidget> m_content;
};

// Closes the window's application-wide sheet when it is `content`; a sheet's own Done, Cancel and
// end of work go through here.
void closeSheet(QWidget* content);

} // namespace corvane
