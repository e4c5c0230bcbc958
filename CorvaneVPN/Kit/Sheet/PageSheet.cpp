#include "Kit/Sheet/PageSheet.h"

#include "Kit/Sheet/BottomSheet.h"
#include "Kit/Sheet/SheetContent.h"
#include "Kit/Support/BoolState.h"

#include <QWidget>

namespace corvane {

PageSheet::PageSheet(QWidget* page) : QObject(page), m_page(page), m_presented(new BoolState(false, this)) {
    connect(m_presented, &BoolState::changed, this, [this](bool presented) {
        if (!presented)
            Q_EMIT closed();
    });
}

PageSheet::~PageSheet() {
    delete m_sheet;
}

// Over the whole window the page is in now (a page may sit in a scrolled column, or be the content
// of another sheet), made when first needed so that the page has found its window.
BottomSheet* PageSheet::sheetOverWindow() {
    QWidget* window = m_page->window();
    if (m_sheet && m_sheet->parentWidget() == window)
        return m_sheet;
    delete m_sheet;
    m_sheet = new BottomSheet(window, m_presented, true);
    connect(m_sheet, &BottomSheet::settled, this, [this](bool presented) {
        // Later, not now: the content may be the one whose signal closed the sheet.
        if (!presented && !m_presented->value() && m_content)
            m_content->deleteLater();
    });
    return m_sheet;
}

void PageSheet::present(SheetContent* content) {
    sheetOverWindow();
    m_sheet->setContent(content);
    m_content = content;
    m_presented->set(true);
}

void PageSheet::dismiss() {
    m_presented->set(false);
}

bool PageSheet::isPresented() const {
    return m_presented->value();
}

} // namespace corvane
