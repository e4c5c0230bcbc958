#include "Views/Connect/ConnectPage.h"
#include "Views/Sheets/WindowSheets.h"

#include "Views/Common/ModelValues.h"
#include "Views/Common/OpenURL.h"
#include "Views/Connect/AllowanceTile.h"
#include "Views/Connect/ConnectButton.h"
#include "Views/Connect/ConnectionDetails.h"
#include "Views/Connect/LocationPicker.h"
#include "Views/Connect/SuspectWiFiCard.h"

#include "Billing/MacSheets.h"
#include "Notifications/NotificationsModel.h"
#include "Preferences/Preferences.h"
#include "SmartLocation/SmartLocationModel.h"

#include "Color/Palette.h"
#include "Kit/Components/FlagBadge.h"
#include "Kit/Controls/PlainButton.h"
#include "Kit/Layout/Stack.h"
#include "Kit/Look/Environment.h"
#include "Kit/Look/Look.h"
#include "Kit/Notices/Snackbar.h"
#include "Kit/Notices/SnackbarSlot.h"
#include "Kit/Page/PageColumn.h"
#include "Kit/Primitives/Card.h"
#include "Kit/Sheet/BottomSheet.h"
#include "Kit/SmartLocation/SmartLocationViews.h"
#include "Kit/Status/StatusPill.h"
#include "Kit/Support/BoolState.h"
#include "Kit/Support/PageReads.h"
#include "Kit/Symbols/Symbol.h"
#include "Kit/Text/Text.h"
#include "Type/CorvaneType.h"

#include <Tasks/Launch.h>

#include <QHBoxLayout>
#include <QPointer>
#include <QShortcut>
#include <QVBoxLayout>

namespace corvane {

namespace P = Corvane::Palette;

namespace {

constexpr std::chrono::seconds kSnackbarLife{5};

QCoro::Task<> runRemedy(QPointer<ConnectPage> page, QPointer<AppModel> model, SnackbarAction action,
                        QString key) {
    if (model) {
        if (action == SnackbarAction::retryRegistration)
            co_await model->retryDeviceRegistration();
        else
            co_await model->refresh();
    }
    if (page)
        page->remedyEnded(key);
}

QCoro::Task<> signOutOf(QPointer<AppModel> model) {
    if (model)
        co_await model->signOut();
}

// A plain button whose content is laid out by the caller and takes clicks over its whole rectangle.
class PlaceCardButton : public AbstractButton {
public:
    using AbstractButton::AbstractButton;

protected:
    void paintEvent(QPaintEvent*) override {}
};

} // namespace

ConnectPage::ConnectPage(AppModel& model, QWidget* parent)
    : QWidget(parent), m_model(model), m_choosing(new BoolState(false, this)),
      m_showingDetails(new BoolState(false, this)) {
    setObjectName(QStringLiteral("connectPage"));
    auto* stack = Stack::vertical(this, 0);
    m_column = new PageColumn(20, true);
    stack->addWidget(m_column, 1);
    m_snackbarArea = new SnackbarSlot({24, 0, 24, 20});
    stack->addWidget(m_snackbarArea);

    m_pickerSheet = new BottomSheet(this, m_choosing, false);
    m_detailsSheet = new BottomSheet(this, m_showingDetails, true);
    connect(m_choosing, &BoolState::changed, this, &ConnectPage::onChoosing);
    connect(m_showingDetails, &BoolState::changed, this, &ConnectPage::onShowingDetails);

    auto* details = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_I), this);
    connect(details, &QShortcut::activated, this, [this] {
        if (m_model.connectionState().is<ConnectionState::Connected>())
            setShowingDetails(true);
    });

    // The clock moves the elapsed time in place.
    connect(&m_clock, &QTimer::timeout, this, &ConnectPage::tickClock);
    m_reads = new PageReads(this, [this] { rebuild(); });
    m_reads->refreshNow();
}

ConnectPage::~ConnectPage() = default;

void ConnectPage::setTimerSource(TimerSource* source) {
    m_timers = source ? source : &TimerSource::system();
    restartAutoClose();
}

bool ConnectPage::isChoosing() const {
    return m_choosing->value();
}

bool ConnectPage::isShowingDetails() const {
    return m_showingDetails->value();
}

void ConnectPage::setChoosing(bool choosing) {
    m_choosing->set(choosing);
}

void ConnectPage::setShowingDetails(bool showing) {
    m_showingDetails->set(showing);
}

void ConnectPage::onChoosing(bool choosing) {
    // A fresh picker each time: its search starts empty and every country closed.
    if (choosing) {
        QPointer<ConnectPage> self(this);
        m_pickerSheet->setContent(new LocationPicker(m_model, [self] {
            if (self)
                self->setChoosing(false);
        }));
    }
}

void ConnectPage::onShowingDetails(bool showing) {
    if (showing) {
        QPointer<ConnectPage> self(this);
        m_detailsSheet->setContent(new ConnectionDetails(
            m_model,
            [self] {
                if (self)
                    self->setShowingDetails(false);
            },
            m_openSettings));
    }
}

void ConnectPage::connectAction() {
    m_closedBlocker.reset();
    if (connectButtonAction(m_model.connectionState(), m_model.connectBlocker()) ==
        ConnectButtonAction::choose) {
        setChoosing(true);
        scheduleRebuild();
        return;
    }
    m_model.toggleConnection();
    scheduleRebuild();
}

void ConnectPage::dismissSnackbar() {
    if (m_model.connectionState().is<ConnectionState::Failed>()) {
        m_model.dismissFailure();
        return;
    }
    if (m_model.switchFailure()) {
        m_model.setSwitchFailure(std::nullopt);
        return;
    }
    if (const auto visible =
            visibleBlocker(m_model.connectionState(), m_model.connectBlocker(), m_closedBlocker)) {
        m_closedBlocker = visible;
        scheduleRebuild();
    }
}

void ConnectPage::remedyEnded(const QString& key) {
    if (m_busyKey == key) {
        m_busyKey.clear();
        scheduleRebuild();
    }
}

void ConnectPage::scheduleRebuild() {
    // A change of the model asked for one already, which shows this one too.
    if (!m_reads->isPending())
        m_rebuildLater.request();
}

void ConnectPage::tickClock() {
    const auto* connected = m_model.connectionState().as<ConnectionState::Connected>();
    if (m_elapsed && connected)
        m_elapsed->setText(elapsedText(connected->since.secsTo(m_reads->now())));
}

void ConnectPage::rebuild() {
    PageReads& read = *m_reads;
    const ConnectionState& state = read(m_model, AppValues::connectionState);
    const ConnectionState::Kind kind = state.kind();
    // The details only make sense while the connection is up.
    if (m_lastKind && *m_lastKind != kind && kind != ConnectionState::Kind::protected_)
        setShowingDetails(false);
    m_lastKind = kind;

    if (m_content)
        m_content->deleteLater();
    m_content = new QWidget;
    auto* column = Stack::vertical(m_content, 20);
    m_elapsed = nullptr;

    if (const auto& trust = read(m_model, AppValues::suspectWiFi))
        if (const auto content = suspectWiFiContent(*trust, state))
            column->addWidget(new SuspectWiFiCard(m_model, *content));
    if (const auto& faster = read(m_model, AppValues::fasterLocation)) {
        QPointer<AppModel> model(&m_model);
        column->addWidget(new FasterLocationCard(
            faster->displayName(),
            [model] {
                if (model)
                    model->switchToFasterLocation();
            },
            [model] {
                if (model)
                    model->smartLocation().setFasterLocation(std::nullopt);
            }));
    }

    // Status block.
    read.declare(m_model, AppValues::connectBlocker, AppValues::lapsedSubscription, AppValues::targetTitle,
                 AppValues::targetLocation, AppValues::targetIPLabel);
    read.declare(m_model.preferences(), PreferenceValues::killSwitch);
    const ConnectStatus status = connectStatus(m_model);
    auto* statusBlock = Stack::column(24, {0, 8, 0, 0});
    m_button = new ConnectButton(kind, [this] { connectAction(); });
    statusBlock->addWidget(m_button, 0, Qt::AlignHCenter);
    auto* texts = Stack::column(8);
    const PillContent pill = statusPill(state);
    texts->addWidget(new StatusPill(pill.text, pill.tone, true), 0, Qt::AlignHCenter);
    m_title = new Text(statusTitle(status, m_model.platform().deviceNoun),
                       CorvaneType::headline().wrapping().aligned(Qt::AlignHCenter));
    m_title->setObjectName(QStringLiteral("connectTitle"));
    texts->addWidget(m_title);
    m_subtitle = nullptr;
    if (const auto* connected = state.as<ConnectionState::Connected>()) {
        auto* block = Stack::column(4);
        m_elapsed = new Text(elapsedText(connected->since.secsTo(read.now())),
                             CorvaneType::control().aligned(Qt::AlignHCenter));
        m_elapsed->setObjectName(QStringLiteral("connectElapsed"));
        block->addWidget(m_elapsed);
        auto* link = new PlaceCardButton(QStringLiteral("connectDetails"));
        link->setAccessibleName(QStringLiteral("Connection details"));
        auto* linkRow = Stack::horizontal(link, 3);
        auto* label =
            new Text(QStringLiteral("Details"), CorvaneType::headerAction().colored(Look::blueText));
        auto* chevron =
            new SymbolView(QStringLiteral("chevron.right"), {10, Font::Weight::bold}, Look::blueText);
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        chevron->setAttribute(Qt::WA_TransparentForMouseEvents);
        linkRow->addWidget(label);
        linkRow->addWidget(chevron);
        connect(link, &QAbstractButton::clicked, this, [this] { setShowingDetails(true); });
        block->addWidget(link, 0, Qt::AlignHCenter);
        texts->addLayout(block);
    } else {
        const QString subtitle = statusSubtitle(status);
        if (!subtitle.isEmpty()) {
            m_subtitle = new Text(subtitle, CorvaneType::lead().wrapping().aligned(Qt::AlignHCenter));
            m_subtitle->setObjectName(QStringLiteral("connectSubtitle"));
            texts->addWidget(m_subtitle);
        }
    }
    statusBlock->addLayout(texts);
    column->addLayout(statusBlock);

    // Place block.
    auto* placeBlock = Stack::column(12);
    auto* card = new PlaceCardButton(QStringLiteral("connectPlaceCard"));
    card->setAccessibleDescription(QStringLiteral("Choose where your IP appears"));
    // Read as what it shows: "You will appear in Germany", then the address when there is one.
    QString cardName = placeCaption(state) + QLatin1Char(' ') + status.placeTitle;
    if (!status.placeIPLabel.isEmpty())
        cardName += QStringLiteral(", ") + status.placeIPLabel;
    card->setAccessibleName(cardName);
    auto* cardRow = Stack::row(14);
    const std::optional<Location> location = read(m_model, AppValues::targetLocation);
    cardRow->addWidget(new FlagBadge(location ? location->countryCode : QString(), 32));
    auto* lines = Stack::column(3);
    lines->addWidget(new Text(placeCaption(state), CorvaneType::sectionCaption()));
    lines->addWidget(new Text(status.placeTitle, CorvaneType::featuredTitle()));
    if (!status.placeIPLabel.isEmpty())
        lines->addWidget(new Text(status.placeIPLabel, CorvaneType::lead()));
    cardRow->addLayout(lines, 1);
    Stack::addFlexibleSpace(cardRow, 8);
    cardRow->addWidget(
        new SymbolView(QStringLiteral("chevron.up.chevron.down"), {13, Font::Weight::semibold}, P::fgFaint));
    auto* cardContent = new QWidget;
    cardContent->setLayout(cardRow);
    auto* cardFrame = new Card(16, 16, cardContent);
    cardFrame->setAttribute(Qt::WA_TransparentForMouseEvents);
    Stack::vertical(card, 0)->addWidget(cardFrame);
    connect(card, &QAbstractButton::clicked, this, [this] { setChoosing(true); });
    m_placeCard = card;
    placeBlock->addWidget(card);
    const std::optional<DataAllowance> allowance = read(m_model, AppValues::visibleAllowance);
    if (showsAllowanceTile(state, allowance))
        placeBlock->addWidget(new AllowanceTile(*allowance));
    column->addLayout(placeBlock);

    m_column->addWidget(m_content);

    // A frozen "now" only moves by the hour, so still pictures stay put.
    m_clock.setInterval(EnvironmentValues::fixedNow(this) ? 3'600'000 : 1000);
    if (m_elapsed)
        m_clock.start();
    else
        m_clock.stop();

    rebuildSnackbar();
}

void ConnectPage::rebuildSnackbar() {
    PageReads& read = *m_reads;
    const ConnectionState& state = read(m_model, AppValues::connectionState);
    const auto visible = visibleBlocker(state, read(m_model, AppValues::connectBlocker), m_closedBlocker);
    const std::optional<AppModel::SwitchFailure>& switchFailure = read(m_model, AppValues::switchFailure);
    const bool showsSwitchFailure = switchFailure && !state.is<ConnectionState::Failed>();
    const QString key = showsSwitchFailure ? QStringLiteral("switch.") + rawValue(switchFailure->reason)
                                           : snackbarKey(state, visible);
    const bool newKey = key != m_snackbarKey;
    if (newKey) {
        m_snackbarKey = key;
        m_busyKey.clear();
        restartAutoClose();
    }
    m_snackbar = nullptr;

    std::optional<SnackbarContent> content;
    QString icon;
    Tone tone = Tone::amber;
    bool busy = false;
    if (const auto* failed = state.as<ConnectionState::Failed>()) {
        content = failureSnackbar(failed->reason);
        icon = QStringLiteral("exclamationmark.octagon.fill");
        tone = Tone::coral;
    } else if (showsSwitchFailure) {
        // The connection stayed; the snackbar says why the move did not happen and tries it again.
        content = failureSnackbar(switchFailure->reason);
        content->perform = SnackbarAction::retrySwitch;
        icon = QStringLiteral("exclamationmark.octagon.fill");
        tone = Tone::coral;
    } else if (visible) {
        const auto& access = read(m_model, AppValues::access);
        const QString reset =
            access && access->dataAllowance ? allowanceResetText(*access->dataAllowance) : QString();
        content = blockerSnackbar(*visible, read(m_model, AppValues::lapsedSubscription).has_value(),
                                  m_model.platform().deviceNoun, reset);
        icon = QStringLiteral("exclamationmark.triangle.fill");
        busy = !m_busyKey.isEmpty() && m_busyKey == key;
        if (busy)
            content->action = QStringLiteral("Checking…");
    }
    if (!content) {
        m_snackbarArea->present(nullptr, newKey);
        return;
    }
    const SnackbarAction action = content->perform;
    m_snackbar = new Snackbar(
        icon, tone, content->text, content->action, busy, [this, action] { performSnackbar(action); },
        [this] { dismissSnackbar(); });
    m_snackbar->setObjectName(QStringLiteral("connectSnackbar"));
    // Another key is another snackbar: it comes in as the old one goes.
    m_snackbarArea->present(m_snackbar, newKey);
}

void ConnectPage::restartAutoClose() {
    m_autoClose.reset();
    if (m_snackbarKey.isEmpty())
        return;
    QPointer<ConnectPage> self(this);
    const QString key = m_snackbarKey;
    m_autoClose = m_timers->start(kSnackbarLife, [self, key] {
        if (!self || self->m_snackbarKey != key)
            return;
        self->dismissSnackbar();
    });
}

void ConnectPage::performSnackbar(SnackbarAction action) {
    QPointer<AppModel> model(&m_model);
    switch (action) {
    case SnackbarAction::connect:
        m_model.connect();
        break;
    case SnackbarAction::retrySwitch:
        m_model.retrySwitch();
        break;
    case SnackbarAction::manageDevicesAfterDismiss:
        m_model.dismissFailure();
        m_model.setScreen(Screen::devices);
        break;
    case SnackbarAction::manageDevices:
        m_model.setScreen(Screen::devices);
        break;
    case SnackbarAction::showPlans:
        windowSheets(this).setCurrent(MacSheet::plans());
        break;
    case SnackbarAction::chooseLocationAfterDismiss:
        m_model.dismissFailure();
        setChoosing(true);
        break;
    case SnackbarAction::openProfile:
        m_model.notifications().setPendingDestination(NotificationDestination::account(AccountPage::profile));
        break;
    case SnackbarAction::signOut:
        launch(signOutOf(model));
        break;
    case SnackbarAction::openSettings:
        openURL(networkSettingsURL());
        break;
    case SnackbarAction::retryRegistration:
    case SnackbarAction::refresh:
        m_busyKey = m_snackbarKey;
        scheduleRebuild();
        launch(runRemedy(QPointer<ConnectPage>(this), model, action, m_snackbarKey));
        break;
    }
    scheduleRebuild();
}

} // namespace corvane
