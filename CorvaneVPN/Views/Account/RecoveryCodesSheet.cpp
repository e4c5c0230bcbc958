/*
 * Lays out the sheet for a fresh set of recovery codes: the constructor hands a fixed frame style
 * to SheetFrame, puts the codes in the body and a copy button in the footer, and copyAll sends the
 * whole set to the clipboard and records that it did.
 */
#include "Views/Account/RecoveryCodesSheet.h"
#include "Type/CorvaneType.h"

#include "Views/TwoFactor/ConcealedClipboard.h"
#include "Views/TwoFactor/SecretBoxes.h"

#include "Color/Palette.h"
#include "Kit/Controls/Button.h"
#include "Kit/Layout/Stack.h"

#include <QVBoxLayout>

namespace corvane {

namespace P = Corvane::Palette;
using Variant = CorvaneVPNButtonStyle::Variant;

namespace {

SheetFrameStyle codesStyle() {
    using Sheet = RecoveryCodesSheet;
    SheetFrameStyle style;
    style.padding = Sheet::kInset;
    style.spacing = Sheet::kSpacing;
    style.bodySpacing = Sheet::kSpacing;
    style.title = DisplayTitle{CorvaneType::sheetHeading}.style();
    style.subtitle = CorvaneType::lead().wrapping();
    style.headerSpacing = Sheet::kHeadingSpacing;
    style.done = SheetFrameStyle::DonePlace::footer;
    style.doneButton = {Variant::primary, Sheet::kButtonHeight};
    return style;
}

} // namespace

RecoveryCodesSheet::RecoveryCodesSheet(QStringList codes, QWidget* parent)
    : SheetFrame(codesStyle(), QStringLiteral("Save your new recovery codes"),
                 QStringLiteral("Each code signs you in once if you lose your other ways. Your old codes no "
                                "longer work, and you won't see these again."),
                 kSize.width(), kSize.height(), parent),
      m_codes(std::move(codes)),
      m_copy(new CorvaneVPNButton(QStringLiteral("copy-all"), QStringLiteral("Copy All"),
                                  {Variant::outline, kButtonHeight})) {
    setObjectName(QStringLiteral("recovery-codes-sheet"));
    // The codes are never shown again: only "I've Saved Them" (or Return) closes the sheet, never a
    // click beside it or Escape.
    setDismissible(false);
    // Reads m_codes, not the parameter: the initialiser list has already moved the list out of
    // codes, so the parameter can no longer be relied on to hold them.
    body()->addWidget(new RecoveryCodesBox(m_codes, kGridRowSpacing, kGridRadius));
    body()->addStretch(1);
    connect(m_copy, &CorvaneVPNButton::clicked, this, &RecoveryCodesSheet::copyAll);
    addFooterLeading(m_copy);
    doneButton()->setObjectName(QStringLiteral("saved"));
    doneButton()->setText(QStringLiteral("I've Saved Them"));
}

// Works from the kept list, so a second run copies the same codes again. The flag and the button's
// new label are set on the first run, and nothing here turns them back.
void RecoveryCodesSheet::copyAll() {
    ConcealedClipboard::copyMarked(joinedCodes(m_codes));
    m_copied = true;
    m_copy->setText(QStringLiteral("Copied"));
}

} // namespace corvane
