#include "Kit/Sheet/SheetHost.h"

#include "Kit/Sheet/BottomSheet.h"
#include "Kit/Support/BoolState.h"
#include "Kit/Support/WindowOwned.h"

#include <QWidget>

namespace corvane {

SheetHost* SheetHost::of(QWidget* widget) {
    return &windowOwned<SheetHost>(widget);
}

SheetHost::SheetHost(QWidget* window)
    : QObject(window), m_presented(new BoolState(false, this)),
      m_sheet(new BottomSheet(window, m_presented, true)) {
    connect(m_presented, &BoolState::changed, this, &SheetHost::onPresented);
    connect(m_sheet, &BottomSheet::settled, this, &SheetHost::onSettled);
}

void SheetHost::present(QWidget* content, bool fitsContent) {
    m_sheet->setFitsContent(fitsContent);
    m_sheet->setContent(content);
    m_content = content;
    if (m_presented->value())
        Q_EMIT presentedChanged(content);
    m_presented->set(true);
}

void SheetHost::dismiss() {
    m_presented->set(false);
}

QWidget* SheetHost::presentedContent() const {
    return m_presented->value() ? m_content.data() : nullptr;
}

bool SheetHost::isPresented() const {
    return m_presented->value();
}

void SheetHost::onPresented(bool presented) {
    Q_EMIT presentedChanged(presented ? m_content.data() : nullptr);
}

// A dismissed sheet's content goes once it has left the screen.
void SheetHost::onSettled(bool presented) {
    if (!presented && !m_presented->value())
        m_sheet->setContent(nullptr);
    Q_EMIT settled(presented);
}

} // namespace corvane
