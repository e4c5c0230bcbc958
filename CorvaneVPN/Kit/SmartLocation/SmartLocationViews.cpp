/*
 * Builds the smart-location card, the faster-location notice and the latency figure. The two cards
 * lay out their children once and report clicks through the callbacks they were given; later calls
 * change only texts and, on the smart card, the trailing control. The latency figure instead keeps
 * itself up to date: new readings, environment changes, a new parent and a timer all lead to
 * redraw(), which derives everything shown from the stored reading and the current time.
 */
#include "Kit/SmartLocation/SmartLocationViews.h"

#include "Color/Palette.h"
#include "Kit/Components/IconTile.h"
#include "Kit/Controls/Button.h"
#include "Kit/Controls/PlainButton.h"
#include "Kit/Layout/Stack.h"
#include "Kit/Look/Environment.h"
#include "Kit/Look/Look.h"
#include "Kit/Paint/BorderOverlay.h"
#include "Kit/Paint/Shapes.h"
#include "Kit/Status/ActiveStatus.h"
#include "Kit/Symbols/Symbol.h"
#include "Type/CorvaneType.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPainter>

namespace corvane {

namespace P = Corvane::Palette;
using Style = SmartLocationStyle;
using Weight = Font::Weight;

SmartLocationCard::SmartLocationCard(const SmartLocationCardValues& values,
                                     std::function<void()> connectAction, QWidget* parent)
    : Card(Style::kCard.padding, Style::kCard.radius, nullptr, parent) {
    setObjectName(QStringLiteral("smartLocationCard"));
    auto* body = new QWidget;
    auto* row = Stack::horizontal(body, Style::kSpacing,
                                  Stack::Insets::symmetric(Style::kHorizontalInset, Style::kVerticalInset));
    row->addWidget(new IconTile(QStringLiteral("bolt.fill"), Look::amberText, Style::kTileSize, body), 0,
                   Qt::AlignVCenter);
    auto* titles = Stack::column(Style::kTitleSpacing);
    m_title = new Text(values.title, TextStyle::corvane(Style::kTitleSize, Weight::medium), body);
    m_subtitle = new Text(values.subtitle, CorvaneType::caption().wrapping(), body);
    titles->addWidget(m_title);
    titles->addWidget(m_subtitle);
    row->addLayout(titles, 1);
    // The place rows' trailing control: the button, or the state while the smart target is in use.
    m_trailing = new QWidget(body);
    // The minimum width of 104 keeps this column from shrinking further when the button gives way
    // to a narrower state. The stretch goes in first, so that whatever is added after it sits at
    // the trailing edge.
    m_trailing->setMinimumWidth(Style::kTrailingMinWidth);
    Stack::horizontal(m_trailing, 0)->addStretch(1);
    m_connect = new CorvaneVPNButton(
        QStringLiteral("smartConnect"), QCoreApplication::translate("SmartLocationCard", "Connect"),
        {CorvaneVPNButtonStyle::Variant::outline, Style::kConnectHeight}, m_trailing);
    m_trailing->layout()->addWidget(m_connect);
    // Calling an empty std::function throws, so without an action the button is left unconnected.
    if (connectAction)
        connect(m_connect, &QAbstractButton::clicked, this,
                [connectAction = std::move(connectAction)] { connectAction(); });
    row->addWidget(m_trailing, 0, Qt::AlignVCenter);
    setContent(body);
    // Needed although the texts are already set: this chooses between button and state. It comes
    // last because it uses the labels, the trailing widget and the button made above.
    setValues(values);
}

// The trailing control shows the state instead of the button while the smart target is active.
void SmartLocationCard::setValues(const SmartLocationCardValues& values) {
    m_values = values;
    m_title->setText(values.title);
    m_subtitle->setText(values.subtitle);
    const bool active = smartLocationCardActive(values);
    // ActiveStatus takes its state only when constructed, so each update replaces it. Deleting the
    // widget also takes it out of the trailing layout, and a pointer got earlier from
    // activeStatus() is no longer valid after this call.
    delete m_state;
    m_state = nullptr;
    if (active) {
        m_state = new ActiveStatus(values.connection == SmartConnection::connected, m_trailing);
        m_trailing->layout()->addWidget(m_state);
    }
    // The button is hidden rather than deleted, so its click connection lasts for the next time
    // the target is inactive.
    m_connect->setVisible(!active);
}

FasterLocationCard::FasterLocationCard(const QString& displayName, std::function<void()> switchAction,
                                       std::function<void()> dismiss, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("fasterLocationCard"));
    auto* row = Stack::horizontal(this, Style::kFasterSpacing, Stack::Insets::all(Style::kFasterInset));
    row->addWidget(new SymbolView(QStringLiteral("bolt.fill"), {Style::kFasterSymbolSize, Weight::semibold},
                                  Look::blueText, this),
                   0, Qt::AlignTop);
    auto* column = Stack::column(Style::kFasterTextSpacing);
    column->addWidget(
        new Text(QCoreApplication::translate("FasterLocationCard", "A faster location is available"),
                 TextStyle::corvane(Style::kFasterTitleSize, Weight::semibold).wrapping(), this));
    m_message =
        new Text(fasterLocationMessage(displayName),
                 TextStyle::corvane(Style::kFasterTextSize, Weight::regular, P::fgSoft).wrapping(), this);
    column->addWidget(m_message);
    auto* buttons = Stack::row(Style::kFasterButtonSpacing, {0, Style::kFasterButtonTopInset, 0, 0});
    m_switch = new PlainButton(QStringLiteral("fasterSwitch"),
                               QCoreApplication::translate("FasterLocationCard", "Switch"), this);
    CorvaneType::textAction().colored(P::blueText).apply(m_switch);
    m_dismiss = new PlainButton(QStringLiteral("fasterDismiss"),
                                QCoreApplication::translate("FasterLocationCard", "Dismiss"), this);
    CorvaneType::textAction().colored(P::mutedForeground).apply(m_dismiss);
    buttons->addWidget(m_switch);
    buttons->addWidget(m_dismiss);
    buttons->addStretch(1);
    column->addLayout(buttons);
    row->addLayout(column, 1);
    // Either action may be empty; its button then shows but does nothing. Neither click hides the
    // notice here, which is left to the callbacks.
    if (switchAction)
        connect(m_switch, &QAbstractButton::clicked, this,
                [switchAction = std::move(switchAction)] { switchAction(); });
    if (dismiss)
        connect(m_dismiss, &QAbstractButton::clicked, this, [dismiss = std::move(dismiss)] { dismiss(); });
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    new BorderOverlay(this, Corvane::Radius::card, 1, P::blue, Style::kFasterBorderOpacity);
}

void FasterLocationCard::setDisplayName(const QString& displayName) {
    m_message->setText(fasterLocationMessage(displayName));
}

// Draws only the translucent rounded ground. The child widgets paint after their parent and so
// appear on top of it.
void FasterLocationCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    Shapes::fillRounded(painter, QRectF(rect()), Corvane::Radius::card,
                        Shapes::resolved(P::blueTint, Style::kFasterFillOpacity));
}

LatencyText::LatencyText(std::optional<LatencyReading> latency, QWidget* parent)
    : Text(QString(), TextStyle::of(Look::mono(SmartLocationStyle::kLatencySize)), parent) {
    setObjectName(QStringLiteral("latency"));
    // Goes through the setter so that the first text, colour, visibility and timer come from
    // redraw() too.
    setLatency(std::move(latency));
}

void LatencyText::setLatency(std::optional<LatencyReading> latency) {
    m_latency = std::move(latency);
    redraw();
}

// Null goes back to the system's source. The source is not owned and must outlive its use here;
// redrawing at once moves the pending wait over to the new one.
void LatencyText::setTimerSource(TimerSource* source) {
    m_timers = source ? source : &TimerSource::system();
    redraw();
}

// A frozen clock on an ancestor changes what "now" is.
bool LatencyText::event(QEvent* event) {
    // A new parent also matters for visibility: a reading set while there was no parent is not
    // shown until this redraw.
    if (EnvironmentValues::isChangeEvent(event) || event->type() == QEvent::ParentChange)
        redraw();
    return Text::event(event);
}

// Each pass starts the wait for the next one. A reading first shown at an age of 30 seconds is
// looked at again at about 90, 150 and so on; at 570 it is still fresh and at 630 it dims, so the
// change can come up to one interval after the 600 seconds.
void LatencyText::redraw() {
    m_shown = latencyPresentation(m_latency, EnvironmentValues::now(this));
    setText(m_shown.text);
    // Only the colour changes; the font is carried over from the current style.
    setStyle(TextStyle::of(style().font, m_shown.color));
    setAccessibleName(m_shown.accessibleLabel);
    // Without a reading it takes no room in a row.
    if (!m_shown.visible)
        hide();
    else if (parentWidget())
        show();
    // The earlier timer is let go first, so that redraws caused by events don't pile up waits.
    // Without a reading none is started, as there is no age to follow.
    m_next.reset();
    if (m_shown.visible)
        m_next = m_timers->start(LatencyPresentation::kRedrawEvery, [this] { redraw(); });
}

} // namespace corvane
