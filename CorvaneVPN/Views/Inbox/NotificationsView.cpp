/*
 * Builds the inbox page once, as a header, permission card, empty card, list and error line, and
 * afterwards updates those widgets when InboxScreen signals a change. Clicks go the other way,
 * into the screen's methods, so the state lives there and not in the widgets. An event filter on
 * the page and its column refits the list's height whenever the room around it may have changed.
 * The screen's own work starts when the page is shown, not when it is constructed.
 */
#include "Views/Inbox/NotificationsView.h"

#include "Views/Common/PictureMoment.h"
#include "Views/Inbox/NotificationSheet.h"
#include "Views/Inbox/NotificationsList.h"

#include "Views/Onboarding/SettingsMissingHint.h"

#include "Model/AppModel.h"
#include "Screens/Inbox/InboxScreen.h"
#include "Screens/ScreenClock.h"
#include "Support/Clock.h"

#include "Color/Palette.h"
#include "Kit/Controls/Button.h"
#include "Kit/Layout/Stack.h"
#include "Kit/Look/Environment.h"
#include "Kit/Page/Headers.h"
#include "Kit/Page/PageColumn.h"
#include "Kit/Primitives/Card.h"
#include "Kit/Sheet/Sheet.h"
#include "Kit/Support/Shows.h"
#include "Kit/Symbols/Symbol.h"
#include "Kit/Text/Text.h"
#include "Type/CorvaneType.h"

#include <QBoxLayout>
#include <QEvent>
#include <QListView>

#include <algorithm>

namespace corvane {

namespace P = Corvane::Palette;

// This constructor and the next one delegate, so the widgets are built in one place, the
// constructor that takes a clock.
NotificationsView::NotificationsView(AppModel& model, QWidget* parent)
    : NotificationsView(model.notifications(), openDesktopSettings, parent) {}

NotificationsView::NotificationsView(NotificationsModel& notifications, SettingsOpener openSettings,
                                     QWidget* parent)
    : NotificationsView(notifications, std::move(openSettings), systemClock(), parent) {}

// The initialisers run in the order the header declares the members, so the screen exists before
// the page and the sheet. The body relies on it from its first connection on.
NotificationsView::NotificationsView(NotificationsModel& notifications, SettingsOpener openSettings,
                                     Clock& clock, QWidget* parent)
    : QWidget(parent), m_screen(new InboxScreen(notifications, clock, this)),
      m_openSettings(std::move(openSettings)), m_page(new PageColumn(18, false, this)),
      m_sheet(new Sheet(this)) {
    setObjectName(QStringLiteral("notificationsPage"));
    followPictureMoment(this, m_screen, m_screen->clock());
    Stack::vertical(this, 0)->addWidget(m_page);

    auto* header = new QWidget(m_page);
    auto* headerRow = Stack::horizontal(header, 12);
    headerRow->addWidget(
        new PageHeader(QStringLiteral("Notifications"),
                       QStringLiteral("Sign-in alerts, plan reminders and news, on every device "
                                      "you use."),
                       header),
        1, Qt::AlignTop);
    m_markAll = new CorvaneVPNButton(QStringLiteral("markAllRead"), QStringLiteral("Mark All Read"),
                                     {CorvaneVPNButtonStyle::Variant::outline, 30}, header);
    shows(m_markAll, m_screen, &InboxScreen::canMarkAllReadChanged, &InboxScreen::canMarkAllRead,
          &QWidget::setEnabled);
    connect(m_markAll, &QAbstractButton::clicked, m_screen, &InboxScreen::markAllRead);
    // The page header has stretch 1 and the button 0, so the header takes the spare width and the
    // button stays at the far end.
    headerRow->addWidget(m_markAll, 0, Qt::AlignTop);
    m_page->addWidget(header);

    auto* body = new QWidget(m_page);
    auto* column = Stack::vertical(body, 18);
    // Shown or hidden only once in the page: a card shown before it has a parent would show as a
    // window of its own.
    QWidget* permission = makePermissionCard();
    column->addWidget(permission);
    // Called once by hand because the two signals below report later changes, not the state the
    // page opens with.
    showPermission();
    // The card is the context object of both connections, so Qt drops them when the card is
    // deleted.
    connect(m_screen, &InboxScreen::permissionCardChanged, permission, [this] { showPermission(); });
    connect(m_screen, &InboxScreen::settingsMissingChanged, permission, [this] { showPermission(); });
    QWidget* empty = makeEmptyCard();
    column->addWidget(empty);
    shows(empty, m_screen, &InboxScreen::showsEmptyChanged, &InboxScreen::showsEmpty, &QWidget::setVisible);
    m_list = new NotificationsList(*m_screen, body);
    // The same flag that drives setVisible on the empty card drives setHidden here, so the list
    // and the card swap places and share one source of truth.
    shows(m_list, m_screen, &InboxScreen::showsEmptyChanged, &InboxScreen::showsEmpty, &QWidget::setHidden);
    column->addWidget(m_list);
    auto* error = new Text(QString(), CorvaneType::errorLine().colored(P::coral).wrapping(), body);
    error->setObjectName(QStringLiteral("error"));
    // An empty error string stands for no error. The line is then hidden, and a hidden widget
    // takes neither height nor spacing in the column.
    auto showError = [error, screen = m_screen] {
        error->setText(screen->error());
        error->setVisible(!screen->error().isEmpty());
    };
    showError();
    connect(m_screen, &InboxScreen::errorChanged, error, showError);
    column->addWidget(error);
    m_page->addWidget(body);

    // The filters go in after m_list is made: a resize or layout request leads to fitList(), which
    // uses m_list without a null check.
    m_page->installEventFilter(this);
    m_page->column()->installEventFilter(this);

    m_sheet->setApplicationWide(true);
    // The reading cycle has two halves: sheetRequested makes openSheet() fetch the item from the
    // screen, and closing the sheet tells the screen through doneReading().
    connect(m_screen, &InboxScreen::sheetRequested, this, &NotificationsView::openSheet);
    connect(m_sheet, &Sheet::closed, m_screen, &InboxScreen::doneReading);
}

// Makes the card with an empty title and button text, which showPermission() fills in from the
// screen. The caller puts the card in the column before that first call.
QWidget* NotificationsView::makePermissionCard() {
    auto* content = new QWidget;
    auto* row = Stack::horizontal(content, 12);
    auto* texts = Stack::column(4);
    m_permissionTitle = new Text(QString(), CorvaneType::rowTitle(), content);
    texts->addWidget(m_permissionTitle);
    texts->addWidget(new Text(QStringLiteral("Hear about new sign-ins, your plan and outages as they happen. "
                                             "Everything also stays here."),
                              CorvaneType::rowDetail().wrapping(), content));
    // The namespace is spelled out because the class has a getter of the same name, which would
    // hide the free function here.
    m_settingsMissing = corvane::settingsMissingHint(SettingsPane::notifications, content);
    texts->addWidget(m_settingsMissing);
    row->addLayout(texts, 1);
    m_permissionButton = new CorvaneVPNButton(QStringLiteral("permission"), QString(),
                                              {CorvaneVPNButtonStyle::Variant::primary, 30}, content);
    connect(m_permissionButton, &QAbstractButton::clicked, this, &NotificationsView::pressPermission);
    row->addWidget(m_permissionButton, 0, Qt::AlignVCenter);
    m_permissionCard = new Card(16, 12, content);
    m_permissionCard->setObjectName(QStringLiteral("permissionCard"));
    return m_permissionCard;
}

// Brings the whole card up to date from the screen, so it can be called at any time after
// makePermissionCard(). Without a permission value the card is hidden and its old texts are left
// as they are.
void NotificationsView::showPermission() {
    const auto permission = m_screen->permissionCard();
    m_permissionCard->setVisible(permission.has_value());
    if (permission) {
        m_permissionTitle->setText(permission->title);
        m_permissionButton->setText(permission->button);
    }
    // The hint needs three things at once: a card to show, a denied permission and settings noted
    // as missing. Testing the optional first keeps the arrow from reading an empty one.
    m_settingsMissing->setVisible(permission && permission->denied && m_screen->settingsMissing());
}

QWidget* NotificationsView::makeEmptyCard() {
    auto* content = new QWidget;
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
    auto* card = new Card(16, 12, content);
    card->setObjectName(QStringLiteral("emptyCard"));
    return card;
}

// Asks the screen again at the click instead of relying on what the card last showed, so a card
// whose reason has gone does nothing. A permission not denied is asked for directly; a denied one
// leads to the desktop's settings.
void NotificationsView::pressPermission() {
    const auto permission = m_screen->permissionCard();
    if (!permission)
        return;
    if (!permission->denied) {
        m_screen->askPermission();
        return;
    }
    // A false result means the settings did not open. The screen keeps that fact, and its
    // settingsMissingChanged signal is what leads back to showPermission() and the hint.
    if (!m_openSettings(SettingsPane::notifications))
        m_screen->noteSettingsMissing();
}

// Opens nothing when the screen has no item being read. Each opening makes new content for its
// item, connected to the screen before it is handed to the sheet.
void NotificationsView::openSheet() {
    const std::optional<InboxNotification> item = m_screen->reading();
    if (!item)
        return;
    auto* content = new NotificationSheet(*item);
    connect(content, &NotificationSheet::destinationChosen, m_screen, &InboxScreen::goTo);
    m_sheet->openWith(content);
}

namespace {

// How tall the column stacks around `inner` make `outer`, `inner` itself not counted: the margins,
// the other parts and the spacing of each level in between, at their natural heights or at their
// least, whichever the stacks add up to more. Each part is asked itself, so that a height `inner`
// was just given, not yet laid out, counts for nothing.
int heightAround(QWidget* inner, const QWidget* outer) {
    int natural = 0;
    int least = 0;
    for (QWidget* child = inner; child && child != outer; child = child->parentWidget()) {
        QWidget* parent = child->parentWidget();
        auto* stack = parent ? qobject_cast<QBoxLayout*>(parent->layout()) : nullptr;
        // A level without a box layout adds nothing, but the loop still climbs on to its parent.
        if (!stack)
            continue;
        const QMargins margins = stack->contentsMargins() + parent->contentsMargins();
        // Wrapping parts are asked for their height at the width they really get, with the margins
        // of both the layout and the widget taken off.
        const int width = parent->width() - margins.left() - margins.right();
        int shown = 0;
        for (int i = 0; i < stack->count(); ++i) {
            QLayoutItem* item = stack->itemAt(i);
            // Hidden widgets and bare stretches count as empty: they add no height and no spacing.
            if (item->isEmpty())
                continue;
            ++shown;
            // The child on the path is skipped only after it was counted as shown, because the
            // spacing next to it is still part of what surrounds the list.
            if (item->widget() == child)
                continue;
            natural += item->hasHeightForWidth() ? item->heightForWidth(width) : item->sizeHint().height();
            least += item->minimumSize().height();
        }
        // Two shown parts 18 apart give one gap, 18; with no margins and a card 70 high beside the
        // list, this level adds 88. The max keeps a level with nothing shown from adding a
        // negative gap.
        const int around = margins.top() + margins.bottom() + std::max(0, shown - 1) * stack->spacing();
        natural += around;
        least += around;
    }
    return std::max(natural, least);
}

} // namespace

// What the page's other parts leave the list; a page too short for a few rows scrolls as a whole,
// and a still picture shows the whole page, as it does every page.
void NotificationsView::fitList() {
    constexpr int kLeastRoom = 240;
    // Before the first layout the column has no width, and heights measured for it would mean
    // nothing.
    if (m_page->column()->width() <= 0)
        return;
    if (EnvironmentValues::isSnapshotRendering(this)) {
        m_list->setRoom(QWIDGETSIZE_MAX);
        return;
    }
    // A page 800 high with 300 around the list leaves it 500. At a height of 400 only 100 would
    // remain, so the list gets 240 and the page becomes the one that scrolls.
    m_list->setRoom(std::max(kLeastRoom, m_page->height() - heightAround(m_list->view(), m_page->column())));
}

// The column's LayoutRequest covers parts that appear, vanish or change their text. Setting the
// list's room can itself cause another layout and come back here; heightAround() leaves the list
// out, so that run finds the same number and things settle. The events are passed on, not
// swallowed.
bool NotificationsView::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == m_page && event->type() == QEvent::Resize) ||
        (watched == m_page->column() &&
         (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Resize)))
        fitList();
    return QWidget::eventFilter(watched, event);
}

// Qt calls this each time the page is shown, so one screen may get appear() more than once.
void NotificationsView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A still picture does no work.
    if (!EnvironmentValues::isSnapshotRendering(this))
        m_screen->appear();
}

} // namespace corvane
