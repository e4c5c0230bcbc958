#include "Views/Connect/ConnectionDetails.h"

#include "Screens/Connect/ConnectDecisions.h"
#include "Views/Connect/AllowanceTile.h"

#include "Views/Common/ModelValues.h"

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
#include "Kit/Support/PageReads.h"
#include "Kit/Symbols/Symbol.h"
#include "Kit/Text/Text.h"
#include "Type/CorvaneType.h"
#include "Type/TextStyles.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace corvane {

namespace P = Corvane::Palette;

namespace {

const QString kDownloaded = QStringLiteral("Downloaded");
const QString kUploaded = QStringLiteral("Uploaded");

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

} // namespace

DataTiles::DataTiles(quint64 received, quint64 sent, QWidget* parent) : QWidget(parent) {
    auto* row = Stack::horizontal(this, 12);
    m_receivedCard = dataTile(QStringLiteral("arrow.down"), P::blue, kDownloaded, &m_received);
    m_sentCard = dataTile(QStringLiteral("arrow.up"), P::violet, kUploaded, &m_sent);
    row->addWidget(m_receivedCard, 1);
    row->addWidget(m_sentCard, 1);
    setCounts(received, sent);
}

void DataTiles::setCounts(quint64 received, quint64 sent) {
    m_received->setText(byteCountText(received));
    m_receivedCard->setAccessibleName(kDownloaded + QStringLiteral(" ") + m_received->fullText());
    m_sent->setText(byteCountText(sent));
    m_sentCard->setAccessibleName(kUploaded + QStringLiteral(" ") + m_sent->fullText());
}

ConnectionDetails::ConnectionDetails(AppModel& model, std::function<void()> done,
                                     std::function<void()> openSettings, QWidget* parent)
    : QWidget(parent), m_model(model), m_done(std::move(done)), m_openSettings(std::move(openSettings)) {
    setObjectName(QStringLiteral("connectionDetails"));
    Stack::vertical(this, 0);
    m_reads = new PageReads(this, [this] { sync(); });
    // The clock moves the elapsed time in place.
    m_reads->watch(&m_clock, &QTimer::timeout);
    m_reads->refreshNow();
}

void ConnectionDetails::sync() {
    PageReads& read = *m_reads;
    // What the content is made of: the connection, the exit, the place, the protection saved for
    // this computer and the free allowance.
    read.declare(m_model, AppValues::connectionState, AppValues::exitCheck, AppValues::targetTitle,
                 AppValues::dedicatedIPs, AppValues::protection, AppValues::isFree, AppValues::access);
    const std::optional<TunnelStatus>& status = read(m_model, AppValues::tunnelStatus);
    if (m_shown.changes(connectionDetailsContent(m_model)))
        rebuild(*m_shown.value());
    else if (m_tiles && status)
        m_tiles->setCounts(status->bytesReceived, status->bytesSent);

    const std::optional<QDateTime>& since = m_shown.value()->connectedSince;
    if (m_elapsed && since)
        m_elapsed->setText(elapsedText(since->secsTo(read.now())));
    // A frozen "now" only moves by the hour, so still pictures stay put. Started once: restarted
    // with every status, it would never tick.
    const int interval = EnvironmentValues::fixedNow(this) ? 3'600'000 : 1000;
    if (m_clock.interval() != interval)
        m_clock.setInterval(interval);
    if (!m_elapsed)
        m_clock.stop();
    else if (!m_clock.isActive())
        m_clock.start();
}

void ConnectionDetails::rebuild(const ConnectionDetailsContent& content) {
    if (m_body)
        m_body->deleteLater();
    m_body = new QWidget(this);
    layout()->addWidget(m_body);
    auto* stack = Stack::vertical(m_body, 16, {0, 4, 0, 24});
    m_elapsed = nullptr;
    m_tiles = nullptr;

    auto* header = Stack::row(8);
    auto* title = new QLabel(QStringLiteral("Connection"));
    title->setTextFormat(Qt::PlainText);
    displayTitle(title, CorvaneType::sheetHeading);
    header->addWidget(title);
    header->addStretch(1);
    auto* doneButton = new PlainButton(QStringLiteral("detailsDone"), QStringLiteral("Done"));
    CorvaneType::headerAction().colored(Look::blueText).apply(doneButton);
    doneButton->setShortcut(QKeySequence(Qt::Key_Escape));
    connect(doneButton, &QAbstractButton::clicked, this, [this] {
        if (m_done)
            m_done();
    });
    header->addWidget(doneButton);
    stack->addLayout(header);

    if (content.connectedSince) {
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
        stack->addLayout(row);
    }
    if (content.showsTraffic) {
        const TunnelStatus& status = *m_model.tunnelStatus();
        m_tiles = new DataTiles(status.bytesReceived, status.bytesSent);
        m_tiles->setObjectName(QStringLiteral("detailsDataTiles"));
        stack->addWidget(m_tiles);
    }

    auto* facts = new QWidget;
    auto* rows = Stack::vertical(facts, 0);
    if (content.exitIP) {
        auto* copy = new CopyField(*content.exitIP, QStringLiteral("exit IP address"), false, 14);
        copy->setObjectName(QStringLiteral("detailsExitIP"));
        rows->addWidget(new InfoRow(QStringLiteral("Your exit IP"), P::mutedForeground, copy));
        rows->addWidget(new RowDivider);
    }
    if (content.location) {
        rows->addWidget(new InfoRow(QStringLiteral("Location"), P::mutedForeground, *content.location));
        rows->addWidget(new RowDivider);
    }
    if (content.internetProvider) {
        rows->addWidget(
            new InfoRow(QStringLiteral("Internet provider"), P::mutedForeground, *content.internetProvider));
        rows->addWidget(new RowDivider);
    }
    rows->addWidget(
        new InfoRow(QStringLiteral("Protocol"), P::mutedForeground, QStringLiteral("WireGuard®")));
    if (content.protection) {
        rows->addWidget(new RowDivider);
        auto* value = new QWidget;
        auto* valueRow = Stack::horizontal(value, 10);
        valueRow->addWidget(new Text(*content.protection, CorvaneType::rowValue()));
        auto* change = new PlainButton(QStringLiteral("detailsChangeProtection"), QStringLiteral("Change"));
        CorvaneType::link().colored(Look::blueText).apply(change);
        connect(change, &QAbstractButton::clicked, this, [this] {
            if (m_openSettings)
                m_openSettings();
        });
        valueRow->addWidget(change);
        rows->addWidget(new InfoRow(QStringLiteral("Ads and phishing"), P::mutedForeground, value));
    }
    stack->addWidget(new Card(0, 12, facts));

    if (content.allowance)
        stack->addWidget(new AllowanceTile(*content.allowance));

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
