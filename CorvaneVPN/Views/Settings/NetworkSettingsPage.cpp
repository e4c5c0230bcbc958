/*
 * Builds the network settings from switches and a DNS menu tied to Preferences, and from texts and
 * a network list supplied by the screen object. Adding or removing a trusted network is asked of
 * the screen; its trustedNetworksChanged signal then leads to showNetworks, which matches the
 * existing rows to the new list by SSID. The selection lives in the list widget, and each row gets
 * a copy to paint from. The widgets are built first and attached to the screen afterwards, since
 * the attached functions write to them.
 */
#include "Views/Settings/NetworkSettingsPage.h"

#include "Views/Common/SettingRows.h"

#include "Model/AppModel.h"
#include "Preferences/Preferences.h"

#include "Color/ForegroundColor.h"
#include "Color/Palette.h"
#include "Kit/Compose/ListSection.h"
#include "Kit/Controls/PlainButton.h"
#include "Kit/Layout/Stack.h"
#include "Kit/Look/Look.h"
#include "Kit/Paint/Shapes.h"
#include "Kit/Support/Binding.h"
#include "Kit/Support/Shows.h"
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

// A switch's line under it, and whether it can be changed now.
void showSetting(SettingCheckbox* box, const SettingShown& shown) {
    // The on or off value is left out here, because it reaches the box through bind.
    box->setDetail(shown.detail);
    box->setEnabled(shown.enabled);
}

PlainButton* toolbarButton(const QString& name, const QString& text, const QString& help, QWidget* parent) {
    auto* button = new PlainButton(name, text, parent);
    button->setToolTip(plainToolTip(help));
    button->setFont(CorvaneType::smallCaption().font);
    setForegroundColor(button, P::foreground);
    return button;
}

} // namespace

// One trusted network; made once for its network and updated in place.
class NetworkRow : public QWidget {
public:
    // The SSID is the row's fixed identity: the object name, the label, the selection and the
    // removal use it. Whatever can change later goes through show instead.
    NetworkRow(const QString& ssid, TrustedNetworkList* list) : QWidget(list), m_list(list), m_ssid(ssid) {
        setObjectName(QStringLiteral("trusted-") + ssid);
        setFixedHeight(TrustedNetworkList::kRowHeight);
        setContextMenuPolicy(Qt::CustomContextMenu);
        connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
            // The row's own, so it goes with the row when its network is removed under it.
            auto* menu = new QMenu(this);
            menu->setAttribute(Qt::WA_DeleteOnClose);
            // The action captures the list and a copy of the SSID, not the row, because removing
            // the network can schedule this row and its menu for deletion.
            menu->addAction(tr("Remove"), m_list, [list = m_list, ssid = m_ssid] { list->remove(ssid); });
            menu->popup(mapToGlobal(at));
        });
        auto* row = Stack::horizontal(this, 8, {8, 0, 8, 0});
        m_icon = new SymbolView(QString(), {12, Font::Weight::regular}, P::green, this);
        m_icon->setFrameWidth(16);
        row->addWidget(m_icon);
        row->addWidget(new Text(ssid, CorvaneType::keyValue().eliding(Qt::ElideRight), this), 1);
        // These 4 come on top of the stack's own spacing of 8, which puts 12 between the name and
        // the detail.
        row->addSpacing(12 - 8);
        m_detail = new Text(QString(), CorvaneType::smallCaption(), this);
        row->addWidget(m_detail);
    }

    // Called for each listed network on every showNetworks, so it has to be cheap to repeat and
    // must set both outcomes of each choice: a row that warned before gets its lock and green back
    // here.
    void show(const TrustedNetworkShown& network, int index, bool selected) {
        setToolTip(plainToolTip(network.help.value_or(QString())));
        const bool warn = network.byNameOnly;
        m_icon->setName(warn ? QStringLiteral("exclamationmark.triangle.fill") : QStringLiteral("lock.fill"));
        m_icon->setColor(warn ? Look::amberText : P::green);
        m_detail->setStyle(CorvaneType::smallCaption().colored(warn ? P::amberText : P::mutedForeground));
        m_detail->setText(network.detail);
        const bool striped = index % 2 == 1;
        // Only the background painted by this row depends on these two values, so a repaint is
        // requested only when one of them changes.
        if (striped != m_striped || selected != m_selected) {
            m_striped = striped;
            m_selected = selected;
            update();
        }
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        // A press that starts here but is released outside the row is no click and leaves the
        // selection alone.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_list->select(m_selected ? std::nullopt : std::optional<QString>(m_ssid));
    }

    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // The selection wins over the stripe, so a selected odd row is filled once, in blue.
        if (m_selected)
            painter.fillRect(rect(), Shapes::resolved(P::blue, 0.35));
        else if (m_striped)
            painter.fillRect(rect(), Shapes::resolved(P::foreground, 0.04));
    }

private:
    TrustedNetworkList* m_list;
    QString m_ssid;
    SymbolView* m_icon;
    Text* m_detail;
    bool m_striped = false;
    // The state as last passed to show. The row does not change it on a click; it asks the list,
    // which calls show again.
    bool m_selected = false;
};

TrustedNetworkList::TrustedNetworkList(NetworkSettingsScreen& screen, QWidget* parent)
    : QWidget(parent), m_screen(screen) {
    setObjectName(QStringLiteral("trustedNetworks"));
    setMaximumWidth(kMaxWidth);
    // Delete and Backspace reach keyPressEvent only while the list can take the focus, by a click
    // or by Tab.
    setFocusPolicy(Qt::StrongFocus);
    // The inset of 1 keeps the rows and the toolbar off the border that paintEvent draws along the
    // edge.
    auto* stack = Stack::vertical(this, 0, Stack::Insets::all(1));
    auto* rows = new QWidget(this);
    m_rows = Stack::vertical(rows, 0);
    m_empty = new Text(tr("No trusted networks"), CorvaneType::rowDetail().aligned(Qt::AlignCenter), rows);
    m_empty->setMinimumHeight(kRowHeight);
    // This line shares the layout with the rows. Rows are inserted at their own index, so with
    // three networks they take 0 to 2 and this line ends up at 3.
    m_rows->addWidget(m_empty);
    stack->addWidget(rows);
    auto* toolbar = new QWidget(this);
    toolbar->setObjectName(QStringLiteral("trustedToolbar"));
    toolbar->setFixedHeight(kToolbarHeight);
    auto* tools = Stack::horizontal(toolbar, 4, {8, 0, 8, 0});
    auto* add = toolbarButton(QStringLiteral("addCurrentNetwork"), tr("+  Add Current Network"),
                              tr("Trust the network this computer is on"), toolbar);
    connect(add, &QAbstractButton::clicked, &screen, &NetworkSettingsScreen::trustCurrentNetwork);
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
    // The first filling is done by hand, as the signal only tells of later changes. It must come
    // after the rows layout, the empty line and the remove button are made, because showNetworks
    // uses them.
    showNetworks();
    connect(&screen, &NetworkSettingsScreen::trustedNetworksChanged, this, &TrustedNetworkList::showNetworks);
}

void TrustedNetworkList::select(std::optional<QString> ssid) {
    // An unchanged selection ends here, so the rows are not gone through for nothing.
    if (m_selection == ssid)
        return;
    m_selection = std::move(ssid);
    showNetworks();
}

void TrustedNetworkList::remove(const QString& ssid) {
    m_screen.removeTrustedNetwork(ssid);
    // Removing some other network through its menu keeps the selection. When called from
    // removeSelected, ssid refers to the string inside m_selection, so it must not be read any
    // more once select has cleared it.
    if (m_selection == ssid)
        select(std::nullopt);
}

void TrustedNetworkList::removeSelected() {
    if (m_selection)
        remove(*m_selection);
}

// Brings the rows in line with the screen's list in three passes: find or make a row for each
// network, drop the rest, then update and order what is left. It also runs when only the selection
// changed, since the rows and the remove button show that too.
void TrustedNetworkList::showNetworks() {
    const QList<TrustedNetworkShown> networks = m_screen.trustedNetworks();
    QHash<QString, NetworkRow*> kept;
    for (const TrustedNetworkShown& network : networks) {
        // Taking each row that is still wanted out of the old hash leaves in it just the rows to
        // drop.
        NetworkRow* row = m_rowsBySsid.take(network.ssid);
        kept.insert(network.ssid, row ? row : new NetworkRow(network.ssid, this));
    }
    // The networks no longer trusted.
    for (NetworkRow* gone : std::as_const(m_rowsBySsid)) {
        m_rows->removeWidget(gone);
        gone->hide();
        // Deletion waits for the event loop, because this can run from the menu action of the very
        // row that goes. Until then the row is hidden and out of the layout.
        gone->deleteLater();
    }
    m_rowsBySsid = kept;
    // For example, rows A, B, C and a new list C, A: B is gone by now, so the layout holds A, C. C
    // belongs at 0 but is at 1, so it is moved to the front; that puts A at 1, where it belongs,
    // and it is not touched.
    for (qsizetype i = 0; i < networks.size(); ++i) {
        NetworkRow* row = m_rowsBySsid.value(networks[i].ssid);
        row->show(networks[i], int(i), m_selection == networks[i].ssid);
        // In the list's order: a row already in place stays where it is.
        if (m_rows->indexOf(row) != int(i)) {
            m_rows->removeWidget(row);
            m_rows->insertWidget(int(i), row);
        }
        // NetworkRow has its own show with three arguments, which hides the one of QWidget, so
        // visibility is set through setVisible.
        row->setVisible(true);
    }
    m_empty->setVisible(networks.isEmpty());
    m_removeButton->setEnabled(m_selection.has_value());
}

void TrustedNetworkList::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The toolbar and its divider are plain widgets without any painting of their own, so the list
    // paints their background and lines beneath them. It finds them by object name: with a changed
    // name in the constructor their painting would silently stop.
    if (QWidget* toolbar = findChild<QWidget*>(QStringLiteral("trustedToolbar"))) {
        const QRect bar = toolbar->geometry();
        painter.fillRect(bar, Shapes::resolved(P::inset, 0.5));
        painter.fillRect(QRect(bar.left(), bar.top(), bar.width(), 1), Shapes::resolved(P::border));
        if (QWidget* divider = toolbar->findChild<QWidget*>(QStringLiteral("toolbarDivider")))
            painter.fillRect(QRect(divider->mapTo(this, QPoint(0, 0)), divider->size()),
                             Shapes::resolved(P::border));
    }
    // The border is drawn last so that the toolbar's fill does not cover it.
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
    : QWidget(parent), m_screen(new NetworkSettingsScreen(model, this)) {
    setObjectName(QStringLiteral("networkSettings"));
    auto* outer = Stack::vertical(this, 0);
    auto* grid = new SettingsGrid(this);
    outer->addWidget(grid, 0, Qt::AlignHCenter | Qt::AlignTop);
    outer->addStretch(1);
    Preferences& prefs = model.preferences();

    ListSection* connection = grid->addSection(tr("Connection"));
    m_stayConnected = new SettingCheckbox(QStringLiteral("stayConnected"), QStringLiteral("Stay connected"),
                                          std::nullopt, false, this);
    // Two sources feed this box: bind connects its value to the preference, while the line under
    // it and whether it can be changed come from the screen, attached at the end of the
    // constructor. That is why it starts without a detail text.
    bind(m_stayConnected->box(), &prefs, &Preferences::autoConnectChanged, &Preferences::autoConnect,
         &Preferences::setAutoConnect);
    connection->addRow(m_stayConnected);
    auto* killSwitch = new SettingCheckbox(
        QStringLiteral("killSwitch"), QStringLiteral("Kill switch"),
        QStringLiteral("Blocks all internet if the VPN drops, until it reconnects."), false, this);
    // The text under this switch is fixed, so unlike its two neighbours it is bound to the
    // preference and not attached to the screen.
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
    m_list = new TrustedNetworkList(*m_screen, this);
    trusted->addRow(m_list);
    m_problem = settingNote(QString(), this);
    m_problem->setObjectName(QStringLiteral("wifiProblem"));
    m_problem->hide();
    trusted->addRow(m_problem);

    ListSection* protocol = grid->addSection(tr("Protocol"));
    protocol->addRow(new Text(QStringLiteral("WireGuard"), CorvaneType::keyValue(), this));

    ListSection* dns = grid->addSection(tr("DNS"));
    auto* dnsMenu = settingMenu(QStringLiteral("dns"), tr("DNS"), this);
    // Each item carries the value of the preference it stands for. Both are added before bind, so
    // that a value to show has an item to match.
    dnsMenu->addItem(tr("CorvaneVPN DNS (no logs)"), menuData(true));
    dnsMenu->addItem(tr("System DNS"), menuData(false));
    dnsMenu->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    bind(dnsMenu, &prefs, &Preferences::useCorvaneDNSChanged, &Preferences::useCorvaneDNS,
         &Preferences::setUseCorvaneDNS);
    dns->addRow(dnsMenu, Qt::AlignLeft);

    shows(m_stayConnected, m_screen, &NetworkSettingsScreen::stayConnectedChanged,
          &NetworkSettingsScreen::stayConnected, &showSetting);
    shows(m_localNetwork, m_screen, &NetworkSettingsScreen::localNetworkChanged,
          &NetworkSettingsScreen::localNetwork, &showSetting);
    shows(m_problem, m_screen, &NetworkSettingsScreen::wifiProblemChanged,
          &NetworkSettingsScreen::wifiProblemText, [](Text* line, const std::optional<QString>& text) {
              // Without a problem the line is emptied as well as hidden, so no old text stays
              // behind in it.
              line->setText(text.value_or(QString()));
              line->setVisible(text.has_value());
          });
}

} // namespace corvane
