/*
 * Drives a bottom sheet from one flag: present() fills the sheet and raises the flag, and the
 * flag's fall emits closed().
 */
#include "Views/StepUp/PageSheet.h"

#include "Kit/Sheet/BottomSheet.h"
#include "Kit/Sheet/SheetHost.h"
#include "Kit/Support/BoolState.h"

#include <QWidget>

namespace corvane {

PageSheet::PageSheet(QWidget* page)
    : QObject(page), m_presented(new BoolState(false, this)),
      m_sheet(new BottomSheet(page, m_presented, true)) {
    connect(m_presented, &BoolState::changed, this, [this](bool presented) {
        if (!presented)
            Q_EMIT closed();
    });
    // A present() made while the old sheet is still leaving has raised the flag again, so the
    // check of its value keeps the new content alive.
    connect(m_sheet, &BottomSheet::settled, this, [this](bool presented) {
        // Later, not now: the content may be the one whose signal closed the sheet.
        if (!presented && !m_presented->value() && m_content)
            m_content->deleteLater();
    });
}

void PageSheet::present(QWidget* content) {
    // Undoes a ban on scrim clicks left by the previous content.
    m_sheet->setDismissible(true);
    m_sheet->setContent(content);
    m_content = content;
    // These signals are optional, so each is looked up by its exact signature before the
    // string-based connect.
    if (content->metaObject()->indexOfSignal("dismissRequested()") >= 0)
        connect(content, SIGNAL(dismissRequested()), this, SLOT(dismiss()));
    if (content->metaObject()->indexOfSignal("dismissibleChanged(bool)") >= 0)
        connect(content, SIGNAL(dismissibleChanged(bool)), this, SLOT(setDismissible(bool)));
    m_presented->set(true);
}

void PageSheet::dismiss() {
    m_presented->set(false);
}

bool PageSheet::isPresented() const {
    return m_presented->value();
}

void PageSheet::setDismissible(bool dismissible) {
    m_sheet->setDismissible(dismissible);
}

// A content that is no longer the presented one closes nothing.
void closeSheet(QWidget* content) {
    QWidget* window = content->window();
    auto* host = window->findChild<SheetHost*>(QString(), Qt::FindDirectChildrenOnly);
    if (host && host->presentedContent() == content)
        host->dismiss();
}

} // namespace corvane
