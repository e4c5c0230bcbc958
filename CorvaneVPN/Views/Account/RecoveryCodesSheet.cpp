#include "Views/Account/RecoveryCodesSheet.h"

#include "Views/TwoFactor/ConcealedClipboard.h"
#include "Views/TwoFactor/SecretBoxes.h"

#include "Color/Palette.h"
#include "Kit/Controls/Button.h"
#include "Kit/Layout/Stack.h"
#include "Kit/Paint/Shapes.h"
#include "Kit/Sheet/SheetContent.h"
#include "Kit/Text/Text.h"
#include "Type/TextStyles.h"

#include <QLabel>
#include <QPainter>
#include <QShortcut>

namespace corvane {

namespace P = Corvane::Palette;
using Variant = CorvaneVPNButtonStyle::Variant;

RecoveryCodesSheet::RecoveryCodesSheet(QStringList codes, QWidget* parent)
    : SheetContent(parent), m_codes(std::move(codes)),
      m_copy(new CorvaneVPNButton(QStringLiteral("copy-all"), QStringLiteral("Copy All"),
                                  {Variant::outline, kButtonHeight})) {
    setObjectName(QStringLiteral("recovery-codes-sheet"));
    // The codes are never shown again: only "I've Saved Them" (or Return) closes the sheet, never a
    // click beside it or Escape.
    setDismissible(false);
    setSheetContentSize(this, kSize);
    QVBoxLayout* column = Stack::vertical(this, kSpacing, Stack::Insets::all(kInset));
    auto* heading = new QWidget;
    QVBoxLayout* lines = Stack::vertical(heading, kHeadingSpacing);
    auto* title = new QLabel(QStringLiteral("Save your new recovery codes"));
    title->setTextFormat(Qt::PlainText);
    displayTitle(title, kTitleSize);
    lines->addWidget(title);
    lines->addWidget(
        new Text(QStringLiteral("Each code signs you in once if you lose your other ways. Your old "
                                "codes no longer work, and you won't see these again."),
                 TextStyle::corvane(kTextSize, Font::Weight::regular, P::mutedForeground).wrapping()));
    column->addWidget(heading);
    column->addWidget(new RecoveryCodesBox(m_codes, kGridRowSpacing, kGridRadius));
    column->addStretch(1);
    auto* buttons = new QWidget;
    QHBoxLayout* row = Stack::horizontal(buttons, 8);
    connect(m_copy, &CorvaneVPNButton::clicked, this, &RecoveryCodesSheet::copyAll);
    row->addWidget(m_copy);
    Stack::addFlexibleSpace(row, 0);
    auto* saved = new CorvaneVPNButton(QStringLiteral("saved"), QStringLiteral("I've Saved Them"),
                                       {Variant::primary, kButtonHeight});
    connect(saved, &CorvaneVPNButton::clicked, this, &SheetContent::dismiss);
    row->addWidget(saved);
    column->addWidget(buttons);
    auto* enter = new QShortcut(QKeySequence(Qt::Key_Return), this);
    enter->setContext(Qt::WidgetWithChildrenShortcut);
    connect(enter, &QShortcut::activated, saved, &CorvaneVPNButton::click);
}

void RecoveryCodesSheet::copyAll() {
    ConcealedClipboard::copyMarked(joinedCodes(m_codes));
    m_copied = true;
    m_copy->setText(QStringLiteral("Copied"));
}

void RecoveryCodesSheet::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect(), Shapes::resolved(P::popover));
}

} // namespace corvane
