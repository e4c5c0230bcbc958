#include "Views/Settings/NotificationSettingsPage.h"

#include "Views/Common/ModelValues.h"
#include "Views/Common/SettingRows.h"
#include "Views/Settings/SettingsDecisions.h"

#include "Model/AppModel.h"
#include "Notifications/NotificationsModel.h"

#include "Tasks/Launch.h"

#include "Color/AppliedAppearance.h"
#include "Color/Palette.h"
#include "Kit/Compose/ListSection.h"
#include "Kit/Layout/Stack.h"
#include "Kit/Look/Environment.h"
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
        connect(box, &QCheckBox::toggled, this, std::move(setEnabled));
        row->addWidget(box);
        auto* symbol = new SymbolView(D::deviceSymbol(device.platform), {13, Font::Weight::regular},
                                      P::mutedForeground, this);
        symbol->setFrameWidth(16);
        row->addWidget(symbol);
        auto* name = new Text(D::deviceName(device), CorvaneType::keyValue().eliding(Qt::ElideRight), this);
        row->addWidget(name, 1);
        row->addSpacing(12 - 8);
        const Color statusColour = device.osPermission ? P::mutedForeground : P::amberText;
        row->addWidget(new Text(D::deviceStatus(device, EnvironmentValues::now(parent)),
                                CorvaneType::smallCaption().colored(statusColour), this));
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
        auto* empty = new Text(tr("No devices yet"), CorvaneType::rowDetail().aligned(Qt::AlignCenter), this);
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

    ListSection* topics = grid->addSection(tr("Notify me about"));
    m_topics = topics;
    for (const Topic& topic : kTopics) {
        auto* box = new SettingCheckbox(QString::fromLatin1(topic.name), QString::fromLatin1(topic.title),
                                        QString::fromLatin1(topic.caption), false, this);
        const auto field = topic.field;
        bind(
            box->box(), &m_notifications, &NotificationsModel::preferencesChanged,
            [field](const NotificationsModel& notifications) {
                return notifications.preferences() && (*notifications.preferences()).*field;
            },
            [this, field](NotificationsModel& notifications, bool on) {
                std::optional<bool> values[4];
                for (int i = 0; i < 4; ++i)
                    if (kTopics[i].field == field)
                        values[i] = on;
                launch(notifications.setPreferences(values[0], values[1], values[2], values[3]), this);
            });
        topics->addRow(box);
    }

    ListSection* devices = grid->addSection(tr("Devices"));
    m_table = new NotificationDeviceTable(
        [this](PushInstallation device, bool on) {
            launch(m_notifications.setInstallation(std::move(device), on), this);
        },
        this);
    devices->addRow(m_table);
    devices->addRow(
        settingNote(tr("Every phone and computer you're signed in on gets notifications. Your inbox "
                       "keeps everything either way."),
                    this));
    m_error = new Text(QString(), CorvaneType::caption().colored(P::coral).wrapping(), this);
    m_error->setObjectName(QStringLiteral("notificationSettingsError"));
    grid->addFooter(m_error);

    m_reads = new PageReads(this, [this] { refresh(); });
    m_reads->refreshNow();
}

void NotificationSettingsPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!EnvironmentValues::isSnapshotRendering(this))
        launch(m_notifications.loadSettings(), this);
}

void NotificationSettingsPage::refresh() {
    PageReads& read = *m_reads;
    const bool loaded = read(m_notifications, NotificationValues::preferences).has_value();
    m_topics->setVisible(loaded);
    m_table->setDevices(read(m_notifications, NotificationValues::installations));
    const auto error = D::notificationSettingsError(read(m_notifications, NotificationValues::saveFailure),
                                                    read(m_notifications, NotificationValues::error));
    m_error->setText(error.value_or(QString()));
    m_error->setVisible(error.has_value());
}

} // namespace corvane
