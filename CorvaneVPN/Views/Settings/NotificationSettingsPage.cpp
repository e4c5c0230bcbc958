#include "Views/Settings/NotificationSettingsPage.h"

#include "Views/Common/SettingRows.h"
#include "Views/Settings/SettingsDecisions.h"

#include "Model/AppModel.h"
#include "Notifications/NotificationsModel.h"

#include "Tasks/Launch.h"

#include "Color/AppliedAppearance.h"
#include "Color/Palette.h"
#include "Kit/Layout/Stack.h"
#include "Kit/Look/Environment.h"
#include "Kit/Paint/Shapes.h"
#include "Kit/Symbols/Symbol.h"
#include "Kit/Text/PlainText.h"
#include "Kit/Text/Text.h"
#include "Type/Font.h"
#include "Type/TextStyle.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace corvane {

namespace P = Corvane::Palette;
namespace D = SettingsDecisions;

namespace {

struct Topic {
    const char* name;
    const char* title;
    const char* caption;
    bool PushPreferences::*field;
};

const Topic kTopics[] = {
    {"topicSecurity", "Security", "New sign-ins and changes to how you sign in.", &PushPreferences::security},
    {"topicAccount", "Account", "Free data running low, payments and dedicated IPs.",
     &PushPreferences::account},
    {"topicRenewal", "Renewal", "Before a plan you pay by transfer ends.", &PushPreferences::renewal},
    {"topicNews", "News", "New locations and features, a few times a year.", &PushPreferences::announcements},
};

class DeviceRow : public QWidget {
public:
    DeviceRow(const PushInstallation& device, bool striped, std::function<void(bool)> setEnabled,
              QWidget* parent)
        : QWidget(parent), m_striped(striped) {
        setFixedHeight(NotificationDeviceTable::kRowHeight);
        setToolTip(plainToolTip(D::deviceHelp(device).value_or(QString())));
        auto* row = Stack::horizontal(this, 8, {8, 0, 8, 0});
        auto* box = new QCheckBox(this);
        box->setObjectName(QStringLiteral("device-") + device.id);
        box->setAccessibleName(device.label);
        box->setChecked(device.enabled);
        connect(box, &QCheckBox::clicked, this, std::move(setEnabled));
        row->addWidget(box);
        auto* symbol = new SymbolView(D::deviceSymbol(device.platform), {13, Font::Weight::regular},
                                      P::mutedForeground, this);
        symbol->setFrameWidth(16);
        row->addWidget(symbol);
        auto* name = new Text(D::deviceName(device),
                              TextStyle::corvane(13, Font::Weight::regular).eliding(Qt::ElideRight), this);
        row->addWidget(name, 1);
        row->addSpacing(12 - 8);
        const Color statusColour = device.osPermission ? P::mutedForeground : P::amberText;
        row->addWidget(new Text(D::deviceStatus(device, EnvironmentValues::now(parent)),
                                TextStyle::corvane(11, Font::Weight::regular, statusColour), this));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        if (!m_striped)
            return;
        QPainter painter(this);
        painter.fillRect(rect(), Shapes::resolved(P::foreground, 0.04));
    }

private:
    bool m_striped;
};

} // namespace

NotificationDeviceTable::NotificationDeviceTable(std::function<void(PushInstallation, bool)> setEnabled,
                                                 QWidget* parent)
    : QWidget(parent), m_setEnabled(std::move(setEnabled)) {
    setObjectName(QStringLiteral("deviceTable"));
    setMaximumWidth(kMaxWidth);
    m_rows = Stack::vertical(this, 0, Stack::Insets::all(1));
    setDevices({});
}

void NotificationDeviceTable::setDevices(const QList<PushInstallation>& devices) {
    if (devices == m_devices && m_rows->count() > 0)
        return;
    m_devices = devices;
    while (QLayoutItem* item = m_rows->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    if (devices.isEmpty()) {
        auto* empty = new Text(
            tr("No devices yet"),
            TextStyle::corvane(13, Font::Weight::regular, P::mutedForeground).aligned(Qt::AlignCenter), this);
        empty->setMinimumHeight(kRowHeight);
        m_rows->addWidget(empty);
        return;
    }
    for (qsizetype i = 0; i < devices.size(); ++i) {
        const PushInstallation device = devices[i];
        m_rows->addWidget(new DeviceRow(
            device, i % 2 == 1, [this, device](bool on) { m_setEnabled(device, on); }, this));
    }
}

void NotificationDeviceTable::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    Shapes::strokeRoundedInside(painter, QRectF(rect()), 6, 1, Shapes::resolved(P::border));
}

NotificationSettingsPage::NotificationSettingsPage(AppModel& model, QWidget* parent)
    : QWidget(parent), m_notifications(model.notifications()) {
    setObjectName(QStringLiteral("notificationSettings"));
    auto* outer = Stack::vertical(this, 0);
    auto* grid = new SettingsGrid(this);
    outer->addWidget(grid, 0, Qt::AlignHCenter | Qt::AlignTop);
    outer->addStretch(1);

    QVBoxLayout* topics = grid->addSection(tr("Notify me about"));
    m_topics = topics->parentWidget();
    for (const Topic& topic : kTopics) {
        auto* box = new SettingCheckbox(QString::fromLatin1(topic.name), QString::fromLatin1(topic.title),
                                        QString::fromLatin1(topic.caption), false, this);
        const auto field = topic.field;
        connect(box, &SettingCheckbox::toggled, this, [this, field](bool on) {
            std::optional<bool> values[4];
            for (int i = 0; i < 4; ++i)
                if (kTopics[i].field == field)
                    values[i] = on;
            launch(m_notifications.setPreferences(values[0], values[1], values[2], values[3]), this);
        });
        m_topicBoxes.append(box);
        topics->addWidget(box);
    }

    QVBoxLayout* devices = grid->addSection(tr("Devices"));
    m_table = new NotificationDeviceTable(
        [this](PushInstallation device, bool on) {
            launch(m_notifications.setInstallation(std::move(device), on), this);
        },
        this);
    devices->addWidget(m_table);
    devices->addWidget(
        settingNote(tr("Every phone and computer you're signed in on gets notifications. Your inbox "
                       "keeps everything either way."),
                    this));
    m_error = new Text(QString(), TextStyle::corvane(12, Font::Weight::regular, P::coral).wrapping(), this);
    m_error->setObjectName(QStringLiteral("notificationSettingsError"));
    grid->addFooter(m_error);

    for (auto changed : {&NotificationsModel::preferencesChanged, &NotificationsModel::installationsChanged,
                         &NotificationsModel::saveFailureChanged, &NotificationsModel::errorChanged})
        connect(&m_notifications, changed, this, &NotificationSettingsPage::refresh);
    refresh();
}

void NotificationSettingsPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!EnvironmentValues::isSnapshotRendering(this))
        launch(m_notifications.loadSettings(), this);
}

void NotificationSettingsPage::refresh() {
    const std::optional<PushPreferences>& preferences = m_notifications.preferences();
    m_topics->setVisible(preferences.has_value());
    // The section's label sits beside its column; both go together.
    if (QWidget* grid = m_topics->parentWidget())
        if (auto* settings = qobject_cast<SettingsGrid*>(grid))
            settings->labels().first()->setVisible(preferences.has_value());
    if (preferences)
        for (int i = 0; i < m_topicBoxes.size(); ++i)
            m_topicBoxes[i]->setOn((*preferences).*kTopics[i].field);
    m_table->setDevices(m_notifications.installations());
    const auto error = D::notificationSettingsError(m_notifications.saveFailure(), m_notifications.error());
    m_error->setText(error.value_or(QString()));
    m_error->setVisible(error.has_value());
}

} // namespace corvane
