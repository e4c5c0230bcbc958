/*
 * Builds the connection sheet once and then keeps it current by binding its parts to the values of
 * a ConnectionDetailsScreen. The constructor stacks the header, the data tiles, the facts card,
 * the allowance and the disconnect button from top to bottom. A part whose value is optional is
 * bound through `shows` with a callback that fills it and sets its visibility, so a part without a
 * value leaves the sheet instead of showing a blank. Control runs the other way through two
 * callbacks given by the owner: Done and the screen's closeRequested both end in m_done, and the
 * Change button ends in m_openSettings.
 */
#include "Views/Connect/ConnectionDetails.h"

#include "Views/Common/PictureMoment.h"
#include "Views/Connect/AllowanceTile.h"

#include "Support/Clock.h"

#include "Color/Palette.h"
#include "Kit/Components/CopyField.h"
#include "Kit/Controls/Button.h"
#include "Kit/Controls/PlainButton.h"
#include "Kit/Layout/Stack.h"
#include "Kit/Look/Look.h"
#include "Kit/Primitives/Card.h"
#include "Kit/Primitives/Rows.h"
#include "Kit/Status/StatusPill.h"
#include "Kit/Support/Shows.h"
#include "Kit/Symbols/Symbol.h"
#include "Kit/Text/Text.h"
#include "Type/CorvaneType.h"
#include "Type/TextStyles.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace corvane {

namespace P = Corvane::Palette;
using S = ConnectionDetailsScreen;

namespace {

// Each label serves twice, as the visible caption of its tile and as the start of the card's
// accessible name, so the two can't drift apart.
const QString kDownloaded = QStringLiteral("Downloaded");
const QString kUploaded = QStringLiteral("Uploaded");

// Hands back two pointers: the card as the return value and, through `value`, the figure inside
// it. The caller keeps the figure to change the number later without rebuilding the tile; until
// then it is empty.
QWidget* dataTile(const QString& symbol, Color color, const QString& label, Text** value) {
    auto* content = new QWidget;
    auto* stack = Stack::vertical(content, 6);
    auto* top = Stack::row(6);
    top->addWidget(new SymbolView(symbol, {13, Font::Weight::regular}, color));
    top->addWidget(new Text(label, CorvaneType::rowDetail()));
    top->addStretch(1);
    stack->addLayout(top);
    *value = new Text(QString(), CorvaneType::statFigure());
    stack->addWidget(*value);
    return new Card(14, 12, content);
}

// A widget holding a stack, to show and hide as one.
QWidget* holding(QLayout* layout) {
    // A layout has no visibility of its own. setLayout gives the widget ownership of the layout
    // and makes it the parent of the widgets in it, so hiding this one widget hides them all.
    auto* widget = new QWidget;
    widget->setLayout(layout);
    return widget;
}

// A row of the facts card and the hairline beside it show while the value does.
template <typename Apply>
void showsRow(QWidget* row, QWidget* divider, const S* screen, void (S::*changed)(),
              std::optional<QString> (S::*read)() const, Apply apply) {
    // The divider is a sibling of the row, not its child, so hiding the row alone would leave a
    // stray hairline; the callback captures it and switches both. `apply` runs only with a value,
    // so a hidden row keeps its last content.
    shows(row, screen, changed, read, [divider, apply](QWidget* shown, const std::optional<QString>& value) {
        if (value)
            apply(*value);
        shown->setVisible(value.has_value());
        divider->setVisible(value.has_value());
    });
}

} // namespace

DataTiles::DataTiles(QWidget* parent) : QWidget(parent) {
    auto* row = Stack::horizontal(this, 12);
    m_receivedCard = dataTile(QStringLiteral("arrow.down"), P::blue, kDownloaded, &m_received);
    m_sentCard = dataTile(QStringLiteral("arrow.up"), P::violet, kUploaded, &m_sent);
    row->addWidget(m_receivedCard, 1);
    row->addWidget(m_sentCard, 1);
}

// The card carries the accessible name while the text inside it carries the figure, so both have
// to be set on each update. A received figure of "12 MB" makes the name "Downloaded 12 MB".
void DataTiles::setTraffic(const TrafficShown& traffic) {
    m_received->setText(traffic.received);
    m_receivedCard->setAccessibleName(kDownloaded + QStringLiteral(" ") + traffic.received);
    m_sent->setText(traffic.sent);
    m_sentCard->setAccessibleName(kUploaded + QStringLiteral(" ") + traffic.sent);
}

// The screen is a child of this widget, so it lives as long as the parts bound to it. Both
// callbacks may be empty and are tested before each call.
ConnectionDetails::ConnectionDetails(AppModel& model, std::function<void()> done,
                                     std::function<void()> openSettings, QWidget* parent)
    : QWidget(parent), m_screen(new ConnectionDetailsScreen(model, systemClock(), this)),
      m_done(std::move(done)), m_openSettings(std::move(openSettings)) {
    setObjectName(QStringLiteral("connectionDetails"));
    // A still picture's instant holds the elapsed time.
    followPictureMoment(
        this, [screen = m_screen](std::optional<QDateTime> fixed) { screen->setFixedNow(std::move(fixed)); });
    auto* body = new QWidget(this);
    Stack::vertical(this, 0)->addWidget(body);
    auto* stack = Stack::vertical(body, 16, {0, 4, 0, 24});
    buildHeader(stack);

    auto* tiles = new DataTiles;
    tiles->setObjectName(QStringLiteral("detailsDataTiles"));
    stack->addWidget(tiles);
    // The two tiles come and go as a pair, because one optional holds both figures. New figures
    // are set before the pair is made visible, so it doesn't reappear with old ones.
    shows(tiles, m_screen, &S::trafficChanged, &S::traffic,
          [](DataTiles* shown, const std::optional<TrafficShown>& traffic) {
              if (traffic)
                  shown->setTraffic(*traffic);
              shown->setVisible(traffic.has_value());
          });

    stack->addWidget(buildFacts());

    // The tile needs an allowance to be constructed, so it starts from a default one, and the
    // callback replaces that before it makes the tile visible.
    auto* allowance = new AllowanceTile(DataAllowance{});
    stack->addWidget(allowance);
    shows(allowance, m_screen, &S::allowanceChanged, &S::allowance,
          [](AllowanceTile* tile, const std::optional<DataAllowance>& value) {
              if (value)
                  tile->setAllowance(*value);
              tile->setVisible(value.has_value());
          });

    m_disconnect = new CorvaneVPNButton(QStringLiteral("detailsDisconnect"), QStringLiteral("Disconnect"),
                                        {CorvaneVPNButtonStyle::Variant::outline, 44});
    m_disconnect->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The click goes to the screen and not to m_done. The sheet closes when the screen emits
    // closeRequested, which leaves the moment of closing to the screen.
    connect(m_disconnect, &QAbstractButton::clicked, m_screen, &S::disconnect);
    stack->addWidget(m_disconnect);
    connect(m_screen, &S::closeRequested, this, [this] {
        // Calling an empty std::function throws std::bad_function_call, hence the test here and in
        // the other handlers.
        if (m_done)
            m_done();
    });
}

// Adds two lines to the stack: the title with Done, and the elapsed time with its pill. The stack
// keeps the order of insertion, so this has to run before the other parts are added.
void ConnectionDetails::buildHeader(QVBoxLayout* stack) {
    auto* header = Stack::row(8);
    auto* title = new QLabel(QStringLiteral("Connection"));
    title->setTextFormat(Qt::PlainText);
    displayTitle(title, CorvaneType::sheetHeading);
    header->addWidget(title);
    header->addStretch(1);
    auto* doneButton = new PlainButton(QStringLiteral("detailsDone"), QStringLiteral("Done"));
    CorvaneType::headerAction().colored(Look::blueText).apply(doneButton);
    // Escape triggers the button's own click, so the key and the mouse close the sheet by the same
    // path.
    doneButton->setShortcut(QKeySequence(Qt::Key_Escape));
    connect(doneButton, &QAbstractButton::clicked, this, [this] {
        if (m_done)
            m_done();
    });
    header->addWidget(doneButton);
    stack->addLayout(header);

    auto* row = Stack::row(8);
    auto* column = Stack::column(4);
    column->addWidget(new Text(QStringLiteral("Connected for"), CorvaneType::sectionCaption()));
    m_elapsed = new Text(QString(), CorvaneType::largeFigure());
    m_elapsed->setObjectName(QStringLiteral("detailsElapsed"));
    column->addWidget(m_elapsed);
    row->addLayout(column);
    Stack::addFlexibleSpace(row, 8);
    row->addWidget(new StatusPill(QStringLiteral("Protected"), StatusPill::Tone::green, true), 0,
                   Qt::AlignVCenter);
    // The pill's text is fixed at "Protected", so it must not stay visible without a connection
    // time. Wrapping the row lets the caption, the time and the pill disappear together.
    QWidget* connected = holding(row);
    stack->addWidget(connected);
    shows(connected, m_screen, &S::connectedForChanged, &S::connectedFor,
          [this](QWidget* shown, const std::optional<QString>& elapsed) {
              // Unlike the rows of the facts card, this text is cleared when the value is gone, so
              // the hidden label doesn't keep the length of a past connection.
              m_elapsed->setText(elapsed.value_or(QString()));
              shown->setVisible(elapsed.has_value());
          });
}

// Every optional row owns one hairline and hides it along with itself. With no exit IP and no
// location but a known provider, the card starts at the provider, followed by its hairline and
// Protocol.
QWidget* ConnectionDetails::buildFacts() {
    auto* facts = new QWidget;
    auto* rows = Stack::vertical(facts, 0);

    auto* copy = new CopyField(QString(), QStringLiteral("exit IP address"), false, 14);
    copy->setObjectName(QStringLiteral("detailsExitIP"));
    auto* exitRow = new InfoRow(QStringLiteral("Your exit IP"), P::mutedForeground, copy);
    auto* exitDivider = new RowDivider;
    rows->addWidget(exitRow);
    rows->addWidget(exitDivider);
    // The same CopyField receives each new address through setValue, so a change of IP doesn't
    // replace the widget.
    showsRow(exitRow, exitDivider, m_screen, &S::exitIPChanged, &S::exitIP,
             [copy](const QString& ip) { copy->setValue(ip); });

    // Rows whose value is a text, each with its hairline below.
    const auto textRow = [&](const QString& key, void (S::*changed)(),
                             std::optional<QString> (S::*read)() const) {
        auto* row = new InfoRow(key, P::mutedForeground, QString());
        auto* divider = new RowDivider;
        rows->addWidget(row);
        rows->addWidget(divider);
        // value() is cast without a check, which relies on a row built from a string holding a
        // Text. A row built from a widget, like the exit IP's, must not go through this helper.
        auto* value = static_cast<Text*>(row->value());
        showsRow(row, divider, m_screen, changed, read,
                 [value](const QString& text) { value->setText(text); });
    };
    textRow(QStringLiteral("Location"), &S::locationChanged, &S::location);
    textRow(QStringLiteral("Internet provider"), &S::internetProviderChanged, &S::internetProvider);
    rows->addWidget(
        new InfoRow(QStringLiteral("Protocol"), P::mutedForeground, QStringLiteral("WireGuard®")));

    // Protocol is bound to no value and stays in place, so it can anchor the hairlines: the rows
    // before it carry theirs below, this last row carries its own above. Without a protection
    // value the card then ends at Protocol with no line under it.
    auto* protectionDivider = new RowDivider;
    rows->addWidget(protectionDivider);
    auto* value = new QWidget;
    auto* valueRow = Stack::horizontal(value, 10);
    auto* level = new Text(QString(), CorvaneType::rowValue());
    valueRow->addWidget(level);
    auto* change = new PlainButton(QStringLiteral("detailsChangeProtection"), QStringLiteral("Change"));
    CorvaneType::link().colored(Look::blueText).apply(change);
    // The constructor's openSettings defaults to an empty function, and a click then does nothing.
    connect(change, &QAbstractButton::clicked, this, [this] {
        if (m_openSettings)
            m_openSettings();
    });
    valueRow->addWidget(change);
    auto* protectionRow = new InfoRow(QStringLiteral("Ads and phishing"), P::mutedForeground, value);
    rows->addWidget(protectionRow);
    showsRow(protectionRow, protectionDivider, m_screen, &S::protectionChanged, &S::protection,
             [level](const QString& text) { level->setText(text); });
    return new Card(0, 12, facts);
}

} // namespace corvane
