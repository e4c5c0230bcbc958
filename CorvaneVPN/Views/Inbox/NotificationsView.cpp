#include "Views/Inbox/NotificationsView.h"

#include "Views/Inbox/InboxDecisions.h"
#include "Views/Inbox/NotificationRow.h"
#include "Views/Inbox/NotificationSheet.h"

#include "Views/Common/ModelValues.h"
#include "Views/Onboarding/SettingsMissingHint.h"

#include "Model/AppModel.h"
#include "Notifications/NotificationsModel.h"

#include "Color/Palette.h"
#include "Kit/Controls/Button.h"
#include "Kit/Layout/Stack.h"
#include "Kit/Look/Environment.h"
#include "Kit/Page/Headers.h"
#include "Kit/Page/PageColumn.h"
#include "Kit/Primitives/Card.h"
#include "Kit/Primitives/Rows.h"
#include "Kit/Sheet/SheetHost.h"
#include "Kit/Support/PageReads.h"
#include "Kit/Symbols/Symbol.h"
#include "Kit/Text/Text.h"
#include "Tasks/Launch.h"
#include "Type/CorvaneType.h"
#include "Views/Common/PanelCard.h"

#include <QTimer>

namespace corvane {

namespace P = Corvane::Palette;
namespace D = InboxDecisions;

namespace {

QCoro::Task<> refreshThenReload(QPointer<NotificationsModel> model) {
    if (!model)
        co_return;
    co_await model->refreshPermission();
    if (model)
        co_await model->reload();
}

CorvaneVPNButton* outlineButton(const char* name, const QString& text, QWidget* parent) {
    return new CorvaneVPNButton(QString::fromLatin1(name), text,
                                {CorvaneVPNButtonStyle::Variant::outline, 30}, parent);
}

} // namespace

NotificationsView::NotificationsView(AppModel& model, QWidget* parent)
    : NotificationsView(model.notifications(), openDesktopSettings, parent) {}

NotificationsView::NotificationsView(NotificationsModel& notifications, SettingsOpener openSettings,
                                     QWidget* parent)
    : QWidget(parent), m_model(notifications), m_openSettings(std::move(openSettings)),
      m_page(new PageColumn(18, false, this)) {
    setObjectName(QStringLiteral("notificationsPage"));
    Stack::vertical(this, 0)->addWidget(m_page);

    auto* header = new QWidget(m_page);
    auto* headerRow = Stack::horizontal(header, 12);
    headerRow->addWidget(
        new PageHeader(QStringLiteral("Notifications"),
                       QStringLiteral("Sign-in alerts, plan reminders and news, on every device "
                                      "you use."),
                       header),
        1, Qt::AlignTop);
    m_markAll = outlineButton("markAllRead", QStringLiteral("Mark All Read"), header);
    headerRow->addWidget(m_markAll, 0, Qt::AlignTop);
    m_page->addWidget(header);
    connect(m_markAll, &CorvaneVPNButton::clicked, this, [this] {
        launch(m_model.markAllRead());
        // What the click changed shows under it at once.
        m_reads->refreshNow();
    });

    m_body = new QWidget(m_page);
    m_bodyLayout = Stack::vertical(m_body, 18);
    m_page->addWidget(m_body);
    m_minute = new QTimer(this);
    m_minute->setInterval(std::chrono::minutes(1));
    m_reads = new PageReads(this, [this] { rebuild(); });
    m_reads->watch(m_minute, &QTimer::timeout);
    m_reads->refreshNow();
}

void NotificationsView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A still picture does no work.
    if (EnvironmentValues::isSnapshotRendering(this))
        return;
    m_minute->start();
    if (m_appeared)
        return;
    m_appeared = true;
    launch(refreshThenReload(&m_model), this);
}

void NotificationsView::hideEvent(QHideEvent* event) {
    m_minute->stop();
    QWidget::hideEvent(event);
}

void NotificationsView::rebuild() {
    m_markAll->setEnabled(D::markAllReadEnabled((*m_reads)(m_model, NotificationValues::unread)));
    while (QLayoutItem* item = m_bodyLayout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    if (QWidget* card = permissionCard())
        m_bodyLayout->addWidget(card);
    if (D::showsEmptyCard((*m_reads)(m_model, NotificationValues::items).size(),
                          (*m_reads)(m_model, NotificationValues::loading))) {
        auto* content = new QWidget(m_body);
        auto* column = Stack::vertical(content, 6, {0, 20, 0, 20});
        column->addWidget(new SymbolView(QStringLiteral("bell.slash"), {22, Font::Weight::regular},
                                         P::mutedForeground, content),
                          0, Qt::AlignHCenter);
        column->addWidget(new Text(QStringLiteral("No notifications yet"),
                                   CorvaneType::rowTitle().aligned(Qt::AlignHCenter), content));
        column->addWidget(
            new Text(QStringLiteral("Sign-in alerts, renewal reminders and news from CorvaneVPN show up "
                                    "here."),
                     CorvaneType::rowDetail().wrapping().aligned(Qt::AlignHCenter), content));
        auto* card = new Card(16, 12, content, m_body);
        card->setObjectName(QStringLiteral("emptyCard"));
        m_bodyLayout->addWidget(card);
    } else {
        m_bodyLayout->addWidget(list());
    }
    if (const auto& error = (*m_reads)(m_model, NotificationValues::error)) {
        auto* text = new Text(*error, CorvaneType::errorLine().colored(P::coral).wrapping(), m_body);
        text->setObjectName(QStringLiteral("error"));
        m_bodyLayout->addWidget(text);
    }
}

QWidget* NotificationsView::permissionCard() {
    const auto card = D::permissionCard((*m_reads)(m_model, NotificationValues::permission));
    if (!card)
        return nullptr;
    auto* content = new QWidget(m_body);
    auto* row = Stack::horizontal(content, 12);
    auto* texts = Stack::column(4);
    texts->addWidget(new Text(card->title, CorvaneType::rowTitle(), content));
    texts->addWidget(new Text(QStringLiteral("Hear about new sign-ins, your plan and outages as they happen. "
                                             "Everything also stays here."),
                              CorvaneType::rowDetail().wrapping(), content));
    if (card->denied && m_settingsMissing)
        texts->addWidget(settingsMissingHint(SettingsPane::notifications, content));
    row->addLayout(texts, 1);
    auto* button = new CorvaneVPNButton(QStringLiteral("permission"), card->button,
                                        {CorvaneVPNButtonStyle::Variant::primary, 30}, content);
    const bool denied = card->denied;
    connect(button, &CorvaneVPNButton::clicked, this, [this, denied] {
        if (!denied) {
            launch(m_model.requestPermission());
            return;
        }
        if (m_openSettings(SettingsPane::notifications) || m_settingsMissing)
            return;
        m_settingsMissing = true;
        // The button goes with the card: rebuilt after this click is done.
        m_reads->refreshNow();
    });
    row->addWidget(button, 0, Qt::AlignVCenter);
    auto* framed = new Card(16, 12, content, m_body);
    framed->setObjectName(QStringLiteral("permissionCard"));
    return framed;
}

QWidget* NotificationsView::list() {
    auto* section = new QWidget(m_body);
    auto* column = Stack::vertical(section, 12);
    auto* panel = new PanelCard(P::panel, P::panel, 12, section);
    panel->setObjectName(QStringLiteral("list"));
    auto* rows = Stack::vertical(panel, 0);
    const QList<InboxNotification>& items = (*m_reads)(m_model, NotificationValues::items);
    const QDateTime now = m_reads->now();
    for (qsizetype i = 0; i < items.size(); ++i) {
        const InboxNotification item = items[i];
        rows->addWidget(new NotificationRow(
            item, now, [this, item] { read(item); }, [this, item] { launch(m_model.dismiss(item)); }, panel));
        if (D::dividerAfter(i, items.size()))
            rows->addWidget(new RowDivider(panel));
    }
    column->addWidget(panel);
    if ((*m_reads)(m_model, NotificationValues::hasMore)) {
        auto* older = outlineButton("showOlder", QStringLiteral("Show Older"), section);
        connect(older, &CorvaneVPNButton::clicked, this, [this] { launch(m_model.loadMore()); });
        column->addWidget(older, 0, Qt::AlignLeft);
    }
    return section;
}

void NotificationsView::read(const InboxNotification& item) {
    m_reading = item;
    const int serial = ++m_readSerial;
    auto* sheet = new NotificationSheet(m_model, item);
    SheetHost* host = SheetHost::of(this);
    host->present(sheet, true);
    // The next change of the host is this sheet going (it may be deleted by then): compared, never read.
    connect(
        host, &SheetHost::presentedChanged, this,
        [this, serial, sheet](QWidget* content) {
            if (serial == m_readSerial && content != sheet)
                m_reading.reset();
        },
        Qt::SingleShotConnection);
    // Read without following the link: leaving the inbox happens only through the sheet's button.
    InboxNotification withoutLink = item;
    withoutLink.link.reset();
    m_model.open(withoutLink);
}

} // namespace corvane
