/*
 * Shows which topics the account gets pushed and which devices get them, and passes the person's
 * flips on to the screen object. Values come down through showTopics and setDevices; flips go up
 * through signals to setTopic and setDeviceEnabled. The topic boxes are made in the order of a
 * constant table, and showTopics depends on that order to pair box and preference by index. Device
 * rows are matched by device id, so an update keeps the rows that are still needed. Showing the
 * page asks the screen to load, except while a snapshot is rendered.
 */
#include "Views/Settings/NotificationSettingsPage.h"

#include "Views/Common/PictureMoment.h"
#include "Views/Common/SettingRows.h"
#include "Views/Settings/SettingsDecisions.h"

#include "Model/AppModel.h"
#include "Screens/ScreenClock.h"

#include "Color/Palette.h"
#include "Kit/Compose/ListSection.h"
#include "Kit/Layout/Stack.h"
#include "Kit/Look/Environment.h"
#include "Kit/Paint/Shapes.h"
#include "Kit/Support/Shows.h"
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

// Ties one checkbox to its preference in both directions: topic is what a flip sends to the
// screen, field is where the value to show is read. Both must mean the same preference, as nothing
// else checks that they agree.
struct Topic {
    const char* name;
    const char* title;
    // The texts are read with fromLatin1, so characters outside Latin-1, such as a curly quote,
    // would come out wrong.
    const char* caption;
    PushTopic topic;
    bool PushPreferences::*field;
};

// The order here is the order on the page and also the index into m_topicBoxes.
const Topic kTopics[] = {
    {"topicSecurity", "Security", "New sign-ins and changes to how you sign in.", PushTopic::security,
     &PushPreferences::security},
    {"topicAccount", "Account", "Free data running low, payments and dedicated IPs.", PushTopic::account,
     &PushPreferences::account},
    {"topicRenewal", "Renewal", "Before a plan you pay by transfer ends.", PushTopic::renewal,
     &PushPreferences::renewal},
    {"topicNews", "News", "New locations and features, a few times a year.", PushTopic::announcements,
     &PushPreferences::announcements},
};

} // namespace

// One device; made once for its device and updated in place.
class PushDeviceRow : public QWidget {
public:
    // The id is copied into the flip handler, so a row reports flips for the same device all its
    // life, and show must be given that device only.
    PushDeviceRow(const QString& id, NotificationDeviceTable* table) : QWidget(table) {
        setFixedHeight(NotificationDeviceTable::kRowHeight);
        auto* row = Stack::horizontal(this, 8, {8, 0, 8, 0});
        m_box = new QCheckBox(this);
        m_box->setObjectName(QStringLiteral("device-") + id);
        // Only the person's flips go to the service; a shown value is no flip.
        connect(m_box, &QCheckBox::clicked, table,
                [table, id](bool on) { Q_EMIT table->enabledFlipped(id, on); });
        row->addWidget(m_box);
        m_symbol = new SymbolView(QString(), {13, Font::Weight::regular}, P::mutedForeground, this);
        m_symbol->setFrameWidth(16);
        row->addWidget(m_symbol);
        m_name = new Text(QString(), CorvaneType::keyValue().eliding(Qt::ElideRight), this);
        row->addWidget(m_name, 1);
        // With the stack's spacing of 8 these 4 make a gap of 12 before the status.
        row->addSpacing(12 - 8);
        m_status = new Text(QString(), CorvaneType::smallCaption(), this);
        row->addWidget(m_status);
    }

    void show(const NotificationDeviceShown& device, bool striped) {
        setToolTip(plainToolTip(device.help.value_or(QString())));
        // The checkbox has no text of its own, so a screen reader gets the device's name from
        // here.
        m_box->setAccessibleName(device.name);
        // In Qt setChecked emits toggled but not clicked, so showing a value does not send it back
        // as a flip.
        m_box->setChecked(device.enabled);
        m_symbol->setName(D::deviceSymbol(device.platform));
        m_name->setText(device.name);
        m_status->setStyle(
            CorvaneType::smallCaption().colored(device.blocked ? P::amberText : P::mutedForeground));
        m_status->setText(device.status);
        // The stripe is the only thing this row paints itself; the child widgets take care of
        // their own repaints.
        if (striped != m_striped) {
            m_striped = striped;
            update();
        }
    }

protected:
    void paintEvent(QPaintEvent*) override {
        if (!m_striped)
            return;
        QPainter painter(this);
        painter.fillRect(rect(), Shapes::resolved(P::foreground, 0.04));
    }

private:
    QCheckBox* m_box;
    SymbolView* m_symbol;
    Text* m_name;
    Text* m_status;
    bool m_striped = false;
};

NotificationDeviceTable::NotificationDeviceTable(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("deviceTable"));
    setMaximumWidth(kMaxWidth);
    // The inset of 1 leaves room for the border drawn in paintEvent.
    m_rows = Stack::vertical(this, 0, Stack::Insets::all(1));
    m_empty = new Text(tr("No devices yet"), CorvaneType::rowDetail().aligned(Qt::AlignCenter), this);
    m_empty->setMinimumHeight(kRowHeight);
    // It stays in the layout after the last row, since rows are inserted at their own index in
    // front of it.
    m_rows->addWidget(m_empty);
}

// Reuses the rows of devices that are still listed, makes rows for new ones and drops the others.
// An empty list removes all rows and brings up the line for no devices.
void NotificationDeviceTable::setDevices(const QList<NotificationDeviceShown>& devices) {
    QHash<QString, PushDeviceRow*> kept;
    for (const NotificationDeviceShown& device : devices) {
        // What is left in the old hash after this loop belongs to devices that are not in the new
        // list.
        PushDeviceRow* row = m_rowsByID.take(device.id);
        kept.insert(device.id, row ? row : new PushDeviceRow(device.id, this));
    }
    // The devices the account no longer has.
    for (PushDeviceRow* gone : std::as_const(m_rowsByID)) {
        m_rows->removeWidget(gone);
        gone->hide();
        // The row may be deleted only once control is back in the event loop, because an update
        // can come while one of its own signals is still being handled.
        gone->deleteLater();
    }
    m_rowsByID = kept;
    for (qsizetype i = 0; i < devices.size(); ++i) {
        PushDeviceRow* row = m_rowsByID.value(devices[i].id);
        // Stripes follow the position, not the device: indexes 1 and 3 are striped, and a row that
        // moves from 1 to 0 loses its stripe here.
        row->show(devices[i], i % 2 == 1);
        // In the account's order: a row already in place stays where it is.
        if (m_rows->indexOf(row) != int(i)) {
            m_rows->removeWidget(row);
            m_rows->insertWidget(int(i), row);
        }
        // The row's own show takes a device and hides the one of QWidget, so setVisible is used.
        row->setVisible(true);
    }
    m_empty->setVisible(devices.isEmpty());
}

void NotificationDeviceTable::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    Shapes::strokeRoundedInside(painter, QRectF(rect()), 6, 1, Shapes::resolved(P::border));
}

NotificationSettingsPage::NotificationSettingsPage(AppModel& model, QWidget* parent)
    : QWidget(parent), m_screen(new NotificationSettingsScreen(model, this)) {
    setObjectName(QStringLiteral("notificationSettings"));
    // A picture's fixed instant reaches the devices' times.
    followPictureMoment(this, m_screen, m_screen->clock());
    auto* outer = Stack::vertical(this, 0);
    auto* grid = new SettingsGrid(this);
    outer->addWidget(grid, 0, Qt::AlignHCenter | Qt::AlignTop);
    outer->addStretch(1);

    m_topics = grid->addSection(tr("Notify me about"));
    for (const Topic& topic : kTopics) {
        auto* box = new SettingCheckbox(QString::fromLatin1(topic.name), QString::fromLatin1(topic.title),
                                        QString::fromLatin1(topic.caption), false, this);
        // Each handler holds its own copy of the topic, so the four boxes can share one kind of
        // handler.
        connect(box, &SettingCheckbox::toggled, m_screen,
                [screen = m_screen, kind = topic.topic](bool on) { screen->setTopic(kind, on); });
        m_topics->addRow(box);
        // Appending in table order is what lets showTopics use one index for both the box and the
        // table entry.
        m_topicBoxes.append(box);
    }

    ListSection* devices = grid->addSection(tr("Devices"));
    m_table = new NotificationDeviceTable(this);
    connect(m_table, &NotificationDeviceTable::enabledFlipped, m_screen,
            &NotificationSettingsScreen::setDeviceEnabled);
    devices->addRow(m_table);
    devices->addRow(
        settingNote(tr("Every phone and computer you're signed in on gets notifications. Your inbox "
                       "keeps everything either way."),
                    this));
    m_error = new Text(QString(), CorvaneType::caption().colored(P::coral).wrapping(), this);
    m_error->setObjectName(QStringLiteral("notificationSettingsError"));
    grid->addFooter(m_error);

    // Attached after the loop above, because showTopics goes through the boxes made there.
    shows(this, m_screen, &NotificationSettingsScreen::topicsChanged, &NotificationSettingsScreen::topics,
          &NotificationSettingsPage::showTopics);
    shows(m_table, m_screen, &NotificationSettingsScreen::devicesChanged,
          &NotificationSettingsScreen::devices, &NotificationDeviceTable::setDevices);
    shows(m_error, m_screen, &NotificationSettingsScreen::errorChanged, &NotificationSettingsScreen::error,
          [](Text* line, const std::optional<QString>& error) {
              line->setText(error.value_or(QString()));
              line->setVisible(error.has_value());
          });
}

void NotificationSettingsPage::showTopics(const std::optional<PushPreferences>& topics) {
    // Without topics, for instance before any are known, the whole section is hidden, and the
    // boxes below are set to off.
    m_topics->setVisible(topics.has_value());
    // The test of topics comes first, so an empty optional is never read. For index 2, the renewal
    // box, the member pointer picks PushPreferences::renewal.
    for (qsizetype i = 0; i < m_topicBoxes.size(); ++i)
        m_topicBoxes[i]->setOn(topics && (*topics).*kTopics[i].field);
}

void NotificationSettingsPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A snapshot draws what the screen already holds and starts no load. Qt also sends show events
    // when a minimised window is restored, so load can run many times for one page.
    if (!EnvironmentValues::isSnapshotRendering(this))
        m_screen->load();
}

} // namespace corvane
