#include "Views/Onboarding/PermissionPanel.h"
#include "Views/Common/PanelCard.h"

#include "Views/Common/OpenURL.h"

#include "Links/Links.h"

#include "Color/Palette.h"
#include "Kit/Controls/PlainButton.h"
#include "Kit/Layout/Stack.h"
#include "Kit/Look/Look.h"
#include "Kit/Paint/Shapes.h"
#include "Kit/Primitives/Rows.h"
#include "Kit/Support/AccessibleElement.h"
#include "Kit/Symbols/Symbol.h"
#include "Kit/Text/Text.h"
#include "Type/CorvaneType.h"

#include <QPainter>

namespace corvane {

namespace P = Corvane::Palette;

namespace {

// A drawn button of the prompt: it looks like one and does nothing.
class DrawnButton : public QWidget {
public:
    DrawnButton(const QString& text, bool isDefault, QWidget* parent)
        : QWidget(parent), m_default(isDefault) {
        setMinimumHeight(34);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        auto* layout = Stack::vertical(this, 0);
        auto* label = new Text(text,
                               isDefault ? CorvaneType::textAction().colored(Look::pureWhite)
                                         : CorvaneType::link().colored(P::fgFaint),
                               this);
        label->setAlignment(Qt::AlignCenter);
        layout->addWidget(label);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The default button's focus ring lies 4 points outside it; the row leaves room for it.
        const QRectF body = QRectF(rect()).adjusted(5, 5, -5, -5);
        if (m_default) {
            Shapes::fillRounded(painter, body, 6, P::cta.resolved());
            QPen pen(P::coral.resolved(), 2);
            painter.setPen(pen);
            painter.setBrush(Qt::NoBrush);
            painter.drawPath(Shapes::roundedRect(body.adjusted(-4, -4, 4, 4), 10));
        } else {
            Shapes::fillRounded(painter, body, 6, Look::trackFill.resolved());
        }
    }
    QSize sizeHint() const override { return {120, 44}; }

private:
    bool m_default;
};

QWidget* promptCard(QWidget* parent) {
    auto* card = new PanelCard(P::popover, P::lineStrong, 12, parent);
    card->setObjectName(QStringLiteral("promptPreview"));
    // A picture of the desktop's prompt: one element, not its texts and buttons one by one.
    combineForAccessibility(card, PermissionPanel::promptAccessibleName());
    auto* column = Stack::vertical(card, 0, Stack::Insets::all(22));

    auto* tile = new PanelCard(P::coralTint, P::coralTint, 12, card);
    tile->setFixedSize(48, 48);
    auto* tileLayout = Stack::vertical(tile, 0);
    tileLayout->addWidget(
        new SymbolView(QStringLiteral("checkmark.shield"), {20, Font::Weight::medium}, P::coral, tile), 0,
        Qt::AlignCenter);
    column->addWidget(tile, 0, Qt::AlignHCenter);

    column->addSpacing(18);
    column->addWidget(new Text(QStringLiteral("“CorvaneVPN” would like to add VPN configurations"),
                               CorvaneType::rowTitle().wrapping().aligned(Qt::AlignHCenter), card));
    column->addSpacing(12);
    column->addWidget(
        new Text(QStringLiteral("All network activity on this computer may be filtered or monitored "
                                "when using VPN."),
                 CorvaneType::rowDetail().wrapping().aligned(Qt::AlignHCenter), card));
    column->addSpacing(18 - 5);
    auto* buttons = Stack::row(8 - 10);
    buttons->addWidget(new DrawnButton(QStringLiteral("Don't Allow"), false, card), 1);
    buttons->addWidget(new DrawnButton(QStringLiteral("Allow"), true, card), 1);
    column->addLayout(buttons);
    column->addSpacing(14 - 5);
    auto* caption =
        new Text(QStringLiteral("What your desktop will show"), CorvaneType::sectionCaption(), card);
    caption->setAlignment(Qt::AlignHCenter);
    column->addWidget(caption);
    return card;
}

QWidget* factRow(const QString& text, QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* layout = Stack::horizontal(row, 14);
    layout->addWidget(
        new SymbolView(QStringLiteral("checkmark"), {12, Font::Weight::semibold}, P::green, row));
    layout->addWidget(new Text(text, CorvaneType::itemText().wrapping(), row), 1);
    return row;
}

QWidget* factsCard(QWidget* parent) {
    auto* card = new PanelCard(P::page, P::border, 12, parent);
    card->setObjectName(QStringLiteral("permissionFacts"));
    auto* column = Stack::vertical(card, 14, Stack::Insets::all(20));
    for (const char* fact :
         {"Encrypts your traffic when you connect", "Lets the kill switch block traffic if the VPN drops",
          "We never see or keep the sites you visit"})
        column->addWidget(factRow(QString::fromUtf8(fact), card));
    column->addWidget(new RowDivider(card));
    auto* note = Stack::column(6);
    note->addWidget(
        new Text(QStringLiteral("“Filtered or monitored” is your desktop's wording for every VPN app. "
                                "CorvaneVPN never logs the sites you visit."),
                 CorvaneType::rowDetail().wrapping(), card));
    auto* privacy = new PlainButton(QStringLiteral("privacyPolicy"), QStringLiteral("Privacy Policy"), card);
    CorvaneType::link().colored(Look::blueText).apply(privacy);
    QObject::connect(privacy, &PlainButton::clicked, card,
                     [] { openURL(Links::website(QStringLiteral("/privacy"))); });
    note->addWidget(privacy, 0, Qt::AlignLeft);
    column->addLayout(note);
    return card;
}

} // namespace

QString PermissionPanel::promptAccessibleName() {
    return QStringLiteral(
        "Preview of your desktop's prompt: CorvaneVPN would like to add VPN configurations");
}

PermissionPanel::PermissionPanel(QWidget* parent) : QWidget(parent) {
    setFixedWidth(kWidth);
    auto* column = Stack::vertical(this, kSpacing);
    column->addWidget(promptCard(this));
    column->addWidget(factsCard(this));
    column->addStretch(1);
}

} // namespace corvane
