#include "Views/Connect/ConnectionDetails.h"

#include "Views/Connect/AllowanceTile.h"
#include "Views/Connect/ConnectDecisions.h"

#include "Model/AppModel.h"
#include "Protection/ProtectionModel.h"

#include "Color/Palette.h"
#include "Kit/Components/CopyField.h"
#include "Kit/Controls/Button.h"
#include "Kit/Controls/PlainButton.h"
#include "Kit/Layout/Stack.h"
#include "Kit/Look/Environment.h"
#include "Kit/Look/Look.h"
#include "Kit/Primitives/Card.h"
#include "Kit/Primitives/Rows.h"
#include "Kit/Status/StatusPill.h"
#include "Kit/Symbols/Symbol.h"
#include "Kit/Text/Text.h"
#include "Type/TextStyles.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace corvane {

namespace P = Corvane::Palette;

namespace {

QWidget* dataTile(const QString& symbol, Color color, const QString& label, quint64 bytes, Text** value) {
    auto* content = new QWidget;
    auto* stack = Stack::vertical(content, 6);
    auto* top = Stack::row(6);
    top->addWidget(new SymbolView(symbol, {13, Font::Weight::regular}, color));
    top->addWidget(new Text(label, TextStyle::corvane(13, Font::Weight::regular, P::mutedForeground)));
    top->addStretch(1);
    stack->addLayout(top);
    *value = new Text(byteCountText(bytes), TextStyle::display(17, Font::Weight::semibold));
    stack->addWidget(*value);
    auto* card = new Card(14, 12, content);
    card->setAccessibleName(label + QStringLiteral(" ") + byteCountText(bytes));
    return card;
}

} // namespace

DataTiles::DataTiles(quint64 received, quint64 sent, QWidget* parent) : QWidget(parent) {
    auto* row = Stack::horizontal(this, 12);
    row->addWidget(
        dataTile(QStringLiteral("arrow.down"), P::blue, QStringLiteral("Downloaded"), received, &m_received),
        1);
    row->addWidget(dataTile(QStringLiteral("arrow.up"), P::violet, QStringLiteral("Uploaded"), sent, &m_sent),
                   1);
}

ConnectionDetails::ConnectionDetails(AppModel& model, std::function<void()> done,
                                     std::function<void()> openSettings, QWidget* parent)
    : QWidget(parent), m_model(model), m_done(std::move(done)), m_openSettings(std::move(openSettings)) {
    setObjectName(QStringLiteral("connectionDetails"));
    auto* stack = Stack::vertical(this, 0);
    Q_UNUSED(stack);
    for (auto signal : {&AppModel::machineChanged, &AppModel::tunnelStatusChanged,
                        &AppModel::exitCheckChanged, &AppModel::targetChanged, &AppModel::dedicatedIPsChanged,
                        &AppModel::accessChanged, &AppModel::fetchedLocationsChanged})
        connect(&model, signal, this, &ConnectionDetails::scheduleRebuild);
    connect(&m_clock, &QTimer::timeout, this, &ConnectionDetails::tick);
    rebuild();
}

bool ConnectionDetails::event(QEvent* event) {
    if (EnvironmentValues::isChangeEvent(event) || event->type() == QEvent::ParentChange)
        scheduleRebuild();
    return QWidget::event(event);
}

void ConnectionDetails::scheduleRebuild() {
    m_rebuildLater.request();
}

void ConnectionDetails::tick() {
    const auto* connected = m_model.connectionState().as<ConnectionState::Connected>();
    if (m_elapsed && connected)
        m_elapsed->setText(elapsedText(connected->since.secsTo(EnvironmentValues::now(this))));
}

void ConnectionDetails::rebuild() {
    if (m_body)
        m_body->deleteLater();
    m_body = new QWidget(this);
    layout()->addWidget(m_body);
    auto* stack = Stack::vertical(m_body, 16, {0, 4, 0, 24});
    m_elapsed = nullptr;

    auto* header = Stack::row(8);
    auto* title = new QLabel(QStringLiteral("Connection"));
    title->setTextFormat(Qt::PlainText);
    displayTitle(title, 22);
    header->addWidget(title);
    header->addStretch(1);
    auto* doneButton = new PlainButton(QStringLiteral("detailsDone"), QStringLiteral("Done"));
    TextStyle::corvane(14, Font::Weight::semibold, Look::blueText).apply(doneButton);
    doneButton->setShortcut(QKeySequence(Qt::Key_Escape));
    connect(doneButton, &QAbstractButton::clicked, this, [this] {
        if (m_done)
            m_done();
    });
    header->addWidget(doneButton);
    stack->addLayout(header);

    const ConnectionState& state = m_model.connectionState();
    if (const auto* connected = state.as<ConnectionState::Connected>()) {
        auto* row = Stack::row(8);
        auto* column = Stack::column(4);
        column->addWidget(
            new Text(QStringLiteral("Connected for"),
                     TextStyle::corvane(12, Font::Weight::medium, P::mutedForeground).tracking(0.3).upper()));
        m_elapsed = new Text(elapsedText(connected->since.secsTo(EnvironmentValues::now(this))),
                             TextStyle::display(26, Font::Weight::semibold));
        m_elapsed->setObjectName(QStringLiteral("detailsElapsed"));
        column->addWidget(m_elapsed);
        row->addLayout(column);
        Stack::addFlexibleSpace(row, 8);
        row->addWidget(new StatusPill(QStringLiteral("Protected"), Tone::green, true), 0, Qt::AlignVCenter);
        stack->addLayout(row);
    }
    // A frozen "now" only moves by the hour, so still pictures stay put.
    m_clock.setInterval(EnvironmentValues::fixedNow(this) ? 3'600'000 : 1000);
    if (m_elapsed)
        m_clock.start();
    else
        m_clock.stop();

    if (const auto& status = m_model.tunnelStatus()) {
        auto* tiles = new DataTiles(status->bytesReceived, status->bytesSent);
        tiles->setObjectName(QStringLiteral("detailsDataTiles"));
        stack->addWidget(tiles);
    }

    auto* facts = new QWidget;
    auto* rows = Stack::vertical(facts, 0);
    if (const auto ip = exitIP(m_model)) {
        rows->addWidget(new InfoRow(QStringLiteral("Your exit IP"), P::mutedForeground,
                                    new CopyField(*ip, QStringLiteral("exit IP address"), false, 14)));
        rows->addWidget(new RowDivider);
    }
    if (const auto& target = m_model.target()) {
        rows->addWidget(new InfoRow(QStringLiteral("Location"), P::mutedForeground, m_model.title(*target)));
        rows->addWidget(new RowDivider);
    }
    if (const auto isp = internetProvider(m_model)) {
        rows->addWidget(new InfoRow(QStringLiteral("Internet provider"), P::mutedForeground, *isp));
        rows->addWidget(new RowDivider);
    }
    rows->addWidget(
        new InfoRow(QStringLiteral("Protocol"), P::mutedForeground, QStringLiteral("WireGuard®")));
    const ProtectionModel& protection = m_model.protection();
    if (protection.hasDeviceProtection()) {
        rows->addWidget(new RowDivider);
        auto* value = new QWidget;
        auto* valueRow = Stack::horizontal(value, 10);
        valueRow->addWidget(new Text(protectionValue(protection.isPaused(), protection.level()),
                                     TextStyle::corvane(15, Font::Weight::medium)));
        auto* change = new PlainButton(QStringLiteral("detailsChangeProtection"), QStringLiteral("Change"));
        TextStyle::corvane(13, Font::Weight::medium, Look::blueText).apply(change);
        connect(change, &QAbstractButton::clicked, this, [this] {
            if (m_openSettings)
                m_openSettings();
        });
        valueRow->addWidget(change);
        rows->addWidget(new InfoRow(QStringLiteral("Ads and phishing"), P::mutedForeground, value));
    }
    stack->addWidget(new Card(0, 12, facts));

    if (m_model.isFree() && m_model.access() && m_model.access()->dataAllowance)
        stack->addWidget(new AllowanceTile(*m_model.access()->dataAllowance));

    m_disconnect = new CorvaneVPNButton(QStringLiteral("detailsDisconnect"), QStringLiteral("Disconnect"),
                                        {CorvaneVPNButtonStyle::Variant::outline, 44});
    m_disconnect->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(m_disconnect, &QAbstractButton::clicked, this, [this] {
        QPointer<ConnectionDetails> self(this);
        // Only ever a disconnect: a tunnel that already dropped is not started again from here.
        m_model.disconnect();
        if (self && m_done)
            m_done();
    });
    stack->addWidget(m_disconnect);
}

} // namespace corvane
