#include "Views/Settings/NetworkSettingsPage.h"

#include "Views/Common/ModelValues.h"
#include "Views/Common/SettingRows.h"

#include "Model/AppModel.h"
#include "Preferences/Preferences.h"
#include "TrustedNetworks/TrustNetworkError.h"
#include "TrustedNetworks/TrustedNetwork.h"

#include "Tasks/Launch.h"

#include "Color/ForegroundColor.h"
#include "Color/Palette.h"
#include "Kit/Compose/ListSection.h"
#include "Kit/Controls/PlainButton.h"
#include "Kit/Layout/Stack.h"
#include "Kit/Look/Look.h"
#include "Kit/Paint/Shapes.h"
#include "Kit/Support/Binding.h"
#include "Kit/Support/PageReads.h"
#include "Kit/Symbols/Symbol.h"
#include "Kit/Text/PlainText.h"
#include "Kit/Text/Text.h"
#include "Type/CorvaneType.h"
#include "Type/Font.h"
#include "Type/TextStyle.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace corvane {

namespace P = Corvane::Palette;
namespace D = SettingsDecisions;

namespace {

class NetworkRow : public QWidget {
public:
    NetworkRow(const TrustedNetwork& network, int index, bool selected, TrustedNetworkList* list)
        : QWidget(list), m_list(list), m_ssid(network.ssid), m_striped(index % 2 == 1), m_selected(selected) {
        setObjectName(QStringLiteral("trusted-") + network.ssid);
        setFixedHeight(TrustedNetworkList::kRowHeight);
        setToolTip(plainToolTip(D::trustedNetworkHelp(network).value_or(QString())));
        setContextMenuPolicy(Qt::CustomContextMenu);
        connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
            // The row's own, so it goes with the row when the list is rebuilt under it.
            auto* menu = new QMenu(this);
            menu->setAttribute(Qt::WA_DeleteOnClose);
            menu->addAction(tr("Remove"), m_list, [list = m_list, ssid = m_ssid] { list->remove(ssid); });
            menu->popup(mapToGlobal(at));
        });
        auto* row = Stack::horizontal(this, 8, {8, 0, 8, 0});
        const bool warn = network.needsDetails();
        auto* icon = new SymbolView(warn ? QStringLiteral("exclamationmark.triangle.fill")
                                         : QStringLiteral("lock.fill"),
                                    {12, Font::Weight::regular}, warn ? Look::amberText : P::green, this);
        icon->setFrameWidth(16);
        row->addWidget(icon);
        row->addWidget(new Text(network.ssid, CorvaneType::keyValue().eliding(Qt::ElideRight), this), 1);
        row->addSpacing(12 - 8);
        row->addWidget(new Text(D::trustedNetworkDetail(network),
                                CorvaneType::smallCaption().colored(warn ? P::amberText : P::mutedForeground),
                                this));
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_list->select(m_selected ? std::nullopt : std::optional<QString>(m_ssid));
    }

    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        if (m_selected)
            painter.fillRect(rect(), Shapes::resolved(P::blue, 0.35));
        else if (m_striped)
            painter.fillRect(rect(), Shapes::resolved(P::foreground, 0.04));
    }

private:
    TrustedNetworkList* m_list;
    QString m_ssid;
    bool m_striped;
    bool m_selected;
};

PlainButton* toolbarButton(const QString& name, const QString& text, const QString& help, QWidget* parent) {
    auto* button = new PlainButton(name, text, parent);
    button->setToolTip(plainToolTip(help));
    button->setFont(CorvaneType::smallCaption().font);
    setForegroundColor(button, P::foreground);
    return button;
}

} // namespace

TrustedNetworkList::TrustedNetworkList(Preferences& preferences, std::function<void()> trustCurrent,
                                       QWidget* parent)
    : QWidget(parent), m_preferences(preferences) {
    setObjectName(QStringLiteral("trustedNetworks"));
    setMaximumWidth(kMaxWidth);
    setFocusPolicy(Qt::StrongFocus);
    auto* stack = Stack::vertical(this, 0, Stack::Insets::all(1));
    auto* rows = new QWidget(this);
    m_rows = Stack::vertical(rows, 0);
    stack->addWidget(rows);
    auto* toolbar = new QWidget(this);
    toolbar->setObjectName(QStringLiteral("trustedToolbar"));
    toolbar->setFixedHeight(kToolbarHeight);
    auto* tools = Stack::horizontal(toolbar, 4, {8, 0, 8, 0});
    auto* add = toolbarButton(QStringLiteral("addCurrentNetwork"), tr("+  Add Current Network"),
                              tr("Trust the network this computer is on"), toolbar);
    connect(add, &QAbstractButton::clicked, this, std::move(trustCurrent));
    tools->addWidget(add);
    auto* divider = new QWidget(toolbar);
    divider->setFixedSize(1, 14);
    divider->setObjectName(QStringLiteral("toolbarDivider"));
    tools->addWidget(divider);
    auto* remove = toolbarButton(QStringLiteral("removeSelected"), tr("−  Remove Selected"),
                                 tr("Remove the selected network"), toolbar);
    connect(remove, &QAbstractButton::clicked, this, &TrustedNetworkList::removeSelected);
    m_removeButton = remove;
    tools->addWidget(remove);
    tools->addStretch(1);
    stack->addWidget(toolbar);
    m_reads = new PageReads(this, [this] { rebuild(); });
    m_reads->refreshNow();
}

void TrustedNetworkList::select(std::optional<QString> ssid) {
    if (m_selection == ssid)
        return;
    m_selection = std::move(ssid);
    rebuild();
}

void TrustedNetworkList::remove(const QString& ssid) {
    m_preferences.removeTrustedNetwork(ssid);
    if (m_selection == ssid)
        select(std::nullopt);
}

void TrustedNetworkList::removeSelected() {
    if (m_selection)
        remove(*m_selection);
}

void TrustedNetworkList::rebuild() {
    while (QLayoutItem* item = m_rows->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    const QList<TrustedNetwork> networks = (*m_reads)(m_preferences, PreferenceValues::trustedNetworkList);
    for (qsizetype i = 0; i < networks.size(); ++i)
        m_rows->addWidget(new NetworkRow(networks[i], int(i), m_selection == networks[i].ssid, this));
    if (networks.isEmpty()) {
        auto* empty =
            new Text(tr("No trusted networks"), CorvaneType::rowDetail().aligned(Qt::AlignCenter), this);
        empty->setMinimumHeight(kRowHeight);
        m_rows->addWidget(empty);
    }
    m_removeButton->setEnabled(m_selection.has_value());
}

void TrustedNetworkList::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (QWidget* toolbar = findChild<QWidget*>(QStringLiteral("trustedToolbar"))) {
        const QRect bar = toolbar->geometry();
        painter.fillRect(bar, Shapes::resolved(P::inset, 0.5));
        painter.fillRect(QRect(bar.left(), bar.top(), bar.width(), 1), Shapes::resolved(P::border));
        if (QWidget* divider = toolbar->findChild<QWidget*>(QStringLiteral("toolbarDivider")))
            painter.fillRect(QRect(divider->mapTo(this, QPoint(0, 0)), divider->size()),
                             Shapes::resolved(P::border));
    }
    Shapes::strokeRoundedInside(painter, QRectF(rect()), 6, 1, Shapes::resolved(P::border));
}

void TrustedNetworkList::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace) {
        removeSelected();
        return;
    }
    QWidget::keyPressEvent(event);
}

NetworkSettingsPage::NetworkSettingsPage(AppModel& model, QWidget* parent)
    : QWidget(parent), m_model(model), m_preferences(model.preferences()) {
    setObjectName(QStringLiteral("networkSettings"));
    auto* outer = Stack::vertical(this, 0);
    auto* grid = new SettingsGrid(this);
    outer->addWidget(grid, 0, Qt::AlignHCenter | Qt::AlignTop);
    outer->addStretch(1);
    Preferences& prefs = m_preferences;

    ListSection* connection = grid->addSection(tr("Connection"));
    m_stayConnected = new SettingCheckbox(QStringLiteral("stayConnected"), QStringLiteral("Stay connected"),
                                          std::nullopt, false, this);
    bind(m_stayConnected->box(), &prefs, &Preferences::autoConnectChanged, &Preferences::autoConnect,
         &Preferences::setAutoConnect);
    connection->addRow(m_stayConnected);
    auto* killSwitch = new SettingCheckbox(
        QStringLiteral("killSwitch"), QStringLiteral("Kill switch"),
        QStringLiteral("Blocks all internet if the VPN drops, until it reconnects."), false, this);
    bind(killSwitch->box(), &prefs, &Preferences::killSwitchChanged, &Preferences::killSwitch,
         &Preferences::setKillSwitch);
    connection->addRow(killSwitch);
    m_localNetwork =
        new SettingCheckbox(QStringLiteral("allowLocalNetwork"), QStringLiteral("Allow local network access"),
                            std::nullopt, false, this);
    bind(m_localNetwork->box(), &prefs, &Preferences::allowLocalNetworkChanged,
         &Preferences::allowLocalNetwork, &Preferences::setAllowLocalNetwork);
    connection->addRow(m_localNetwork);

    ListSection* trusted = grid->addSection(tr("Trusted Wi-Fi"));
    trusted->addRow(
        settingNote(tr("CorvaneVPN doesn't reconnect by itself on these networks. If one turns up on a "
                       "router it hasn't seen there, it connects and tells you."),
                    this));
    m_list = new TrustedNetworkList(
        prefs, [this] { launch(trustCurrentNetwork(), this); }, this);
    trusted->addRow(m_list);
    m_problem = settingNote(QString(), this);
    m_problem->setObjectName(QStringLiteral("wifiProblem"));
    m_problem->hide();
    trusted->addRow(m_problem);

    ListSection* protocol = grid->addSection(tr("Protocol"));
    protocol->addRow(new Text(QStringLiteral("WireGuard"), CorvaneType::keyValue(), this));

    ListSection* dns = grid->addSection(tr("DNS"));
    auto* dnsMenu = settingMenu(QStringLiteral("dns"), tr("DNS"), this);
    dnsMenu->addItem(tr("CorvaneVPN DNS (no logs)"), menuData(true));
    dnsMenu->addItem(tr("System DNS"), menuData(false));
    dnsMenu->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    bind(dnsMenu, &prefs, &Preferences::useCorvaneDNSChanged, &Preferences::useCorvaneDNS,
         &Preferences::setUseCorvaneDNS);
    dns->addRow(dnsMenu, Qt::AlignLeft);

    m_reads = new PageReads(this, [this] { refresh(); });
    m_reads->refreshNow();
}

void NetworkSettingsPage::refresh() {
    const bool isFree = (*m_reads)(m_model, AppValues::isFree);
    m_stayConnected->setDetail(D::stayConnectedDetail(isFree));
    m_stayConnected->setEnabled(!isFree);
    const bool killSwitch = (*m_reads)(m_preferences, PreferenceValues::killSwitch);
    m_localNetwork->setDetail(D::localNetworkDetail(killSwitch));
    m_localNetwork->setEnabled(killSwitch);
}

void NetworkSettingsPage::setWiFiProblem(std::optional<D::WiFiProblem> problem) {
    m_wifiProblem = problem;
    m_problem->setText(problem ? D::wifiProblemText(*problem) : QString());
    m_problem->setVisible(problem.has_value());
}

QCoro::Task<> NetworkSettingsPage::trustCurrentNetwork() {
    std::optional<WiFiNetwork> network;
    if (m_model.platform().currentWiFi) {
        QCoro::Task<std::optional<WiFiNetwork>> reading = m_model.platform().currentWiFi();
        network = co_await guarded(this, std::move(reading));
    }
    if (!network) {
        setWiFiProblem(D::WiFiProblem::notOnWiFi);
        Q_EMIT trustAttemptFinished();
        co_return;
    }
    try {
        m_preferences.trust(*network, QDateTime::currentDateTimeUtc());
    } catch (const TrustNetworkError&) {
        setWiFiProblem(D::WiFiProblem::openNetwork);
        Q_EMIT trustAttemptFinished();
        co_return;
    }
    setWiFiProblem(std::nullopt);
    QCoro::Task<> checking = m_model.checkWiFiTrust();
    co_await guarded(this, std::move(checking));
    Q_EMIT trustAttemptFinished();
}

} // namespace corvane
