/*
 * Gives the account-security sheets one look and two slots, the controls in the body and the
 * buttons in the footer, refilled as the screen changes.
 */
#include "Views/StepUp/FactorSheetFrame.h"
#include "Type/CorvaneType.h"

#include "Color/Palette.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace corvane {

namespace P = Corvane::Palette;

namespace {

SheetFrameStyle factorStyle() {
    using Frame = FactorSheetFrame;
    SheetFrameStyle style;
    style.padding = Frame::kInset;
    style.spacing = Frame::kSpacing;
    style.bodySpacing = 0;
    style.title = DisplayTitle{CorvaneType::title}.style();
    style.subtitle = CorvaneType::formLead().wrapping();
    style.headerSpacing = Frame::kHeaderSpacing;
    style.done = SheetFrameStyle::DonePlace::none;
    style.footerSpacing = 0;
    style.message = SheetFrameStyle::Message::line;
    style.messageLine = CorvaneType::formError().wrapping();
    return style;
}

} // namespace

// Title and subtitle start empty and come from setHeader().
FactorSheetFrame::FactorSheetFrame(const QString& eyebrow, QSize size, QWidget* parent)
    : SheetFrame(factorStyle(), QString(), QString(), size.width(), size.height(), parent) {
    setEyebrow(eyebrow);
    // The controls sit at the top of the room between the header and the error and buttons.
    body()->addStretch(1);
}

void FactorSheetFrame::setHeader(const QString& title, const QString& text) {
    setTitle(title);
    setSubtitle(text);
}

// Index 0 keeps the controls above the stretch added in the constructor. Pass a new widget or
// null, not the one already held, since the old one is deleted at once, before the insert; null
// leaves the slot empty.
void FactorSheetFrame::setControls(QWidget* controls) {
    delete m_controls;
    m_controls = controls;
    if (controls)
        body()->insertWidget(0, controls);
}

// The row takes the footer's spare width through its stretch factor of 1.
void FactorSheetFrame::setButtons(QWidget* buttons) {
    delete m_buttons;
    m_buttons = buttons;
    if (buttons)
        footer()->insertWidget(0, buttons, 1);
}

} // namespace corvane
