/*
 * Builds a fixed-width column of two cards once, in the constructor, and leaves them unchanged
 * afterwards. The upper card explains in words what allowing the VPN does, and screen readers get
 * it as one element with a single name. The lower card lists the facts as rows, then a divider and
 * a note with the privacy link. The free functions here each build one piece and hand it to the
 * parent they are given, so Qt's parent tree owns the whole.
 */
#include "Views/Onboarding/PermissionPanel.h"
#include "Views/Common/PanelCard.h"

#include "Views/Common/OpenURL.h"

#include "Links/Links.h"

#include "Color/Palette.h"
#include "Kit/Controls/PlainButton.h"
#include "Kit/Layout/Stack.h"
#include "Kit/Look/Look.h"
#include "Kit/Primitives/Rows.h"
#include "Kit/Support/AccessibleElement.h"
#include "Kit/Symbols/Symbol.h"
#include "Kit/Text/Text.h"
#include "Type/CorvaneType.h"

namespace corvane {

namespace P = Corvane::Palette;

namespace {

QWidget* promptCard(QWidget* parent) {
    auto* card = new PanelCard(P::popover, P::lineStrong, 12, parent);
    card->setObjectName(QStringLiteral("promptPreview"));
    // One element for assistive technology, not its texts one by one.
    combineForAccessibility(card, PermissionPanel::promptAccessibleName());
    // The column's own spacing is 0, so the gaps of 18, 12 and 14 come from the addSpacing calls
    // between the items. A new item needs its own gap.
    auto* column = Stack::vertical(card, 0, Stack::Insets::all(22));

    auto* tile = new PanelCard(P::coralTint, P::coralTint, 12, card);
    tile->setFixedSize(48, 48);
    auto* tileLayout = Stack::vertical(tile, 0);
    tileLayout->addWidget(
        new SymbolView(QStringLiteral("checkmark.shield"), {20, Font::Weight::medium}, P::coral, tile), 0,
        Qt::AlignCenter);
    column->addWidget(tile, 0, Qt::AlignHCenter);

    column->addSpacing(18);
    column->addWidget(new Text(QStringLiteral("CorvaneVPN adds its VPN configuration"),
                               CorvaneType::rowTitle().wrapping().aligned(Qt::AlignHCenter), card));
    column->addSpacing(12);
    column->addWidget(
        new Text(QStringLiteral("It is saved for you alone on this computer, and the tunnel extension starts "
                                "when you connect. Your desktop shows no prompt and asks for no password."),
                 CorvaneType::rowDetail().wrapping().aligned(Qt::AlignHCenter), card));
    column->addSpacing(14);
    auto* caption = new Text(QStringLiteral("What Allow VPN does"), CorvaneType::sectionCaption(), card);
    caption->setAlignment(Qt::AlignHCenter);
    column->addWidget(caption);
    return card;
}

QWidget* factRow(const QString& text, QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* layout = Stack::horizontal(row, 14);
    layout->addWidget(
        new SymbolView(QStringLiteral("checkmark"), {12, Font::Weight::semibold}, P::green, row));
    // The stretch of 1 gives the text the width the mark leaves, so long facts wrap beside the
    // mark and not under it.
    layout->addWidget(new Text(text, CorvaneType::itemText().wrapping(), row), 1);
    return row;
}

QWidget* factsCard(QWidget* parent) {
    auto* card = new PanelCard(P::page, P::border, 12, parent);
    card->setObjectName(QStringLiteral("permissionFacts"));
    auto* column = Stack::vertical(card, 14, Stack::Insets::all(20));
    // The order here is the order on screen. The facts are plain char literals, hence the
    // conversion from UTF-8 for each row.
    for (const char* fact :
         {"Encrypts your traffic when you connect", "Lets the kill switch block traffic if the VPN drops",
          "We never see or keep the sites you visit"})
        column->addWidget(factRow(QString::fromUtf8(fact), card));
    column->addWidget(new RowDivider(card));
    // A column of its own, with a gap of 6 against the card's 14, keeps the link close to the note
    // it belongs to.
    auto* note = Stack::column(6);
    note->addWidget(new Text(QStringLiteral("While connected, this computer's traffic goes through the VPN. "
                                            "CorvaneVPN never logs the sites you visit."),
                             CorvaneType::rowDetail().wrapping(), card));
    auto* privacy = new PlainButton(QStringLiteral("privacyPolicy"), QStringLiteral("Privacy Policy"), card);
    CorvaneType::link().colored(Look::blueText).apply(privacy);
    // The card is the connection's context, so the handler goes away together with the card.
    QObject::connect(privacy, &PlainButton::clicked, card,
                     [] { openURL(Links::website(QStringLiteral("/privacy"))); });
    note->addWidget(privacy, 0, Qt::AlignLeft);
    column->addLayout(note);
    return card;
}

} // namespace

QString PermissionPanel::promptAccessibleName() {
    // This repeats the caption and the title that promptCard() shows. They are separate strings,
    // so a change to the wording there has to be made here as well.
    return QStringLiteral("What Allow VPN does: CorvaneVPN adds its VPN configuration");
}

PermissionPanel::PermissionPanel(QWidget* parent) : QWidget(parent) {
    setFixedWidth(kWidth);
    auto* column = Stack::vertical(this, kSpacing);
    column->addWidget(promptCard(this));
    column->addWidget(factsCard(this));
    // Spare height goes below the cards, which keep to the top.
    column->addStretch(1);
}

QSize PermissionPanel::minimumSizeHint() const {
    // QWidget answers heightForWidth() from its layout, so this relies on the column the
    // constructor installs and measures the wrapped texts at 390.
    return {kWidth, heightForWidth(kWidth)};
}

} // namespace corvane
