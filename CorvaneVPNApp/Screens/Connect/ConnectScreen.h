#pragma once

#include "Screens/Connect/ConnectDecisions.h"
#include "Screens/ScreenModel.h"

#include <QDateTime>
#include <QProperty>
#include <QString>
#include <QUrl>

#include <memory>
#include <optional>

namespace corvane {

class Clock;
class ClockTimer;

// The place card: where the IP appears (or will), read by a screen reader as it shows.
struct PlaceCardContent {
    QString caption;
    QString title;
    QString ipLabel;
    QString countryCode;
    QString accessibleName;
    bool operator==(const PlaceCardContent&) const = default;
};

// The notice at the bottom of the connect page: a failure, a move that did not happen, or what
// stands in the way. Another key is another notice.
struct ConnectNotice {
    enum class Kind { failure, blocker };
    QString key;
    Kind kind = Kind::failure;
    QString text;
    QString action;
    bool busy = false;
    SnackbarAction perform = SnackbarAction::connect;
    bool operator==(const ConnectNotice&) const = default;
};

// What the connect page shows: whether traffic is protected, the button's state, where the IP
// appears, the notices over the page and the snackbar, and the flows behind their buttons.
class ConnectScreen : public ScreenModel {
    Q_OBJECT
    Q_PROPERTY(ConnectionState::Kind kind READ kind NOTIFY kindChanged)
    Q_PROPERTY(PillContent pill READ pill NOTIFY pillChanged)
    Q_PROPERTY(QString title READ title NOTIFY titleChanged)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY subtitleChanged)
    Q_PROPERTY(std::optional<QString> elapsed READ elapsed NOTIFY elapsedChanged)
    Q_PROPERTY(PlaceCardContent place READ place NOTIFY placeChanged)
    Q_PROPERTY(std::optional<DataAllowance> allowance READ allowance NOTIFY allowanceChanged)
    Q_PROPERTY(std::optional<SuspectWiFiContent> suspectWiFi READ suspectWiFi NOTIFY suspectWiFiChanged)
    Q_PROPERTY(std::optional<QString> fasterLocation READ fasterLocation NOTIFY fasterLocationChanged)
    Q_PROPERTY(std::optional<ConnectNotice> notice READ notice NOTIFY noticeChanged)
public:
    explicit ConnectScreen(AppModel& model, Clock& clock, QObject* parent = nullptr);
    ~ConnectScreen() override;

    ConnectionState::Kind kind() const { return m_kind; }
    PillContent pill() const { return m_pill; }
    QString title() const { return m_title; }
    // Empty for no line.
    QString subtitle() const { return m_subtitle; }
    // How long the connection has been up, while it is.
    std::optional<QString> elapsed() const { return m_elapsed; }
    PlaceCardContent place() const { return m_place; }
    // The free allowance, when its tile shows.
    std::optional<DataAllowance> allowance() const { return m_allowance; }
    std::optional<SuspectWiFiContent> suspectWiFi() const { return m_suspectWiFi; }
    // The faster place found for this network, by name.
    std::optional<QString> fasterLocation() const { return m_fasterLocation; }
    std::optional<ConnectNotice> notice() const { return m_notice; }

    // A still picture's instant for the elapsed time, or the clock's again.
    void setFixedNow(std::optional<QDateTime> instant);

    // The big button: opens the picker while there is nowhere to connect to, else connects or
    // disconnects. A closed notice of what stands in the way shows again.
    void connectAction();
    // The notice's action.
    void performNotice();
    // The notice's close button, or its time running out: a failure is dismissed, a blocker stays
    // closed until the button is pressed again.
    void dismissNotice();
    std::optional<ConnectBlocker> closedBlocker() const { return m_closedBlocker; }
    void switchToFasterLocation();
    void dismissFasterLocation();

Q_SIGNALS:
    void kindChanged();
    void pillChanged();
    void titleChanged();
    void subtitleChanged();
    void elapsedChanged();
    void placeChanged();
    void allowanceChanged();
    void suspectWiFiChanged();
    void fasterLocationChanged();
    void noticeChanged();
    // The page brings up what the screen cannot: the picker, the plans, a desktop link.
    void choosePlaceRequested();
    void plansRequested();
    void linkRequested(const QUrl& url);

private:
    void update() override;
    std::optional<ConnectNotice> noticeFor(const ConnectionState& state) const;
    QCoro::Task<> runRemedy(SnackbarAction action, QString key);
    QCoro::Task<> signOut();

    AppModel& m_model;
    std::unique_ptr<ClockTimer> m_ticks;
    Clock& m_clock;
    std::optional<QDateTime> m_fixedNow;
    std::optional<ConnectBlocker> m_closedBlocker;
    // The key of the notice whose remedy is running.
    QString m_busyKey;
    Q_OBJECT_BINDABLE_PROPERTY(ConnectScreen, ConnectionState::Kind, m_kind, &ConnectScreen::kindChanged)
    Q_OBJECT_BINDABLE_PROPERTY(ConnectScreen, PillContent, m_pill, &ConnectScreen::pillChanged)
    Q_OBJECT_BINDABLE_PROPERTY(ConnectScreen, QString, m_title, &ConnectScreen::titleChanged)
    Q_OBJECT_BINDABLE_PROPERTY(ConnectScreen, QString, m_subtitle, &ConnectScreen::subtitleChanged)
    Q_OBJECT_BINDABLE_PROPERTY(ConnectScreen, std::optional<QString>, m_elapsed,
                               &ConnectScreen::elapsedChanged)
    Q_OBJECT_BINDABLE_PROPERTY(ConnectScreen, PlaceCardContent, m_place, &ConnectScreen::placeChanged)
    Q_OBJECT_BINDABLE_PROPERTY(ConnectScreen, std::optional<DataAllowance>, m_allowance,
                               &ConnectScreen::allowanceChanged)
    Q_OBJECT_BINDABLE_PROPERTY(ConnectScreen, std::optional<SuspectWiFiContent>, m_suspectWiFi,
                               &ConnectScreen::suspectWiFiChanged)
    Q_OBJECT_BINDABLE_PROPERTY(ConnectScreen, std::optional<QString>, m_fasterLocation,
                               &ConnectScreen::fasterLocationChanged)
    Q_OBJECT_BINDABLE_PROPERTY(ConnectScreen, std::optional<ConnectNotice>, m_notice,
                               &ConnectScreen::noticeChanged)
};

} // namespace corvane
