/*
 * Builds a rounded coral card with a symbol, a title, a body text and three link buttons. The
 * constructor lays out the widgets once and ends with setContent, which can be called again to
 * swap the texts and to show or hide two of the buttons. Clicks go straight to the model; the card
 * keeps no copy of the content and doesn't hide itself after a click.
 */
#include "Views/Connect/SuspectWiFiCard.h"

#include "Screens/Connect/ConnectDecisions.h"

#include "Model/AppModel.h"

#include "Color/Palette.h"
#include "Kit/Controls/PlainButton.h"
#include "Kit/Layout/Stack.h"
#include "Kit/Paint/Shapes.h"
#include "Kit/Symbols/Symbol.h"
#include "Kit/Text/Text.h"
#include "Type/CorvaneType.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace corvane {

namespace P = Corvane::Palette;

namespace {

// The button is also the connection's context, so the action goes away with the button.
PlainButton* linkButton(const QString& name, const QString& text, Color color, std::function<void()> action) {
    auto* button = new PlainButton(name, text);
    CorvaneType::textAction().colored(color).apply(button);
    QObject::connect(button, &QAbstractButton::clicked, button, std::move(action));
    return button;
}

} // namespace

SuspectWiFiCard::SuspectWiFiCard(AppModel& model, const SuspectWiFiContent& content, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("suspectWiFiCard"));
    auto* row = Stack::horizontal(this, kSpacing, Stack::Insets::all(kInset));
    auto* symbol =
        new SymbolView(QStringLiteral("wifi.exclamationmark"), {16, Font::Weight::semibold}, P::coral);
    row->addWidget(symbol, 0, Qt::AlignTop);

    auto* column = Stack::column(kTextSpacing);
    m_title = new Text(QString(), CorvaneType::compactTitle().wrapping());
    m_body = new Text(QString(), CorvaneType::cardText().wrapping());
    column->addWidget(m_title);
    column->addWidget(m_body);

    // The click handlers hold copies of this guarded pointer, which turns null when the model is
    // destroyed, so a late click does nothing instead of reaching a dead object.
    QPointer<AppModel> guard(&model);
    auto* buttons = Stack::row(kButtonSpacing, {0, 2, 0, 0});
    m_connect =
        linkButton(QStringLiteral("suspectWiFiConnect"), QStringLiteral("Connect"), P::coralText, [guard] {
            if (guard)
                guard->connect();
        });
    buttons->addWidget(m_connect);
    m_trust = linkButton(QStringLiteral("suspectWiFiTrust"), QStringLiteral("It's Mine, Trust It"),
                         P::coralText, [guard] {
                             if (guard)
                                 guard->trustSuspectWiFi();
                         });
    buttons->addWidget(m_trust);
    // Dismiss is offered with every content, so no member keeps it for setContent.
    buttons->addWidget(linkButton(QStringLiteral("suspectWiFiDismiss"), QStringLiteral("Dismiss"),
                                  P::mutedForeground, [guard] {
                                      if (guard)
                                          guard->dismissSuspectWiFi();
                                  }));
    buttons->addStretch(1);
    column->addLayout(buttons);
    row->addLayout(column, 1);
    // Comes last because setContent writes to the title, the body and the two kept buttons, which
    // must exist by then.
    setContent(content);
}

void SuspectWiFiCard::setContent(const SuspectWiFiContent& content) {
    m_title->setText(content.title);
    m_body->setText(content.body);
    m_connect->setVisible(content.offersConnect);
    m_trust->setVisible(content.offersTrust);
}

void SuspectWiFiCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The fill goes first so that the border lies over it; the border is drawn inside the rect, as
    // anything outside would be clipped.
    Shapes::fillRounded(painter, QRectF(rect()), kRadius, Shapes::resolved(P::coralTint, kFillOpacity));
    Shapes::strokeRoundedInside(painter, QRectF(rect()), kRadius, 1,
                                Shapes::resolved(P::coral, kBorderOpacity));
}

} // namespace corvane
