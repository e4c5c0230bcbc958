#pragma once

// The application's state without any window, and every action on it. One object for the whole
// process, on the main thread. Its behaviour lives in files by concern:
//   AppModel.cpp             the initialiser and the wiring of the services' callbacks
//   AppModelState.cpp        observed setters and the values read straight from the state
//   AppModelConnectGates.cpp connect blocker, connect and where a target leads
//   AppModelAccess.cpp       access predicates, fallback target and the free-tier stop
//   AppModelEvents.cpp       connection events and the links back from the tunnel and sub-models
//   AppModelConnect.cpp      the connect task, the registration retry and the starting watch
//   AppModelPolling.cpp      status poll, exit correction, exit check and simulated usage
//   AppModelSelection.cpp    target selection, toggle, disconnect and the values pages show
//   AppModelPresentation.cpp plan, IP and location answers and the dedicated-IP actions
//   AppModelFixtures.cpp     putting the model into a given state without service or tunnel
//   AppModelAccount.cpp      the sign-in flow's host and the referral actions
//   AppModelLaunch.cpp       launch, network path and Wi-Fi trust
//   AppModelSession.cpp      session start, device registration, loops and session reset
//   AppModelRefresh.cpp      account refresh, location reload and configuration-token renewal
//   AppModelProfile.cpp      device and profile actions
//   AppModelSecurity.cpp     second factors, signed-in sessions and the data export
//   AppModelSignOut.cpp      sign-out and account deletion
//   AppModelRequests.cpp     requests from outside the window and the blocker texts

#include "Model/AppPlatform.h"
#include "Model/ConnectableLocations.h"
#include "Model/ModelTask.h"
#include "Model/SessionTicket.h"
#include "Notifications/ConnectionNotifier.h"
#include "Notifications/Screen.h"
#include "Preferences/ConnectTarget.h"
#include "Preferences/ConnectionSettings.h"
#include "Protection/ProtectionModel.h"
#include "Shell/AppUpdating.h"
#include "SignIn/SignInHost.h"
#include "TrustedNetworks/WiFiTrust.h"
#include "Tunnel/TunnelCommandQueue.h"
#include "Tunnel/TunnelOptions.h"

#include "Billing/AddonCode.h"
#include "Connection/ConnectionMachine.h"
#include "Facade/Keys/DeviceKeys.h"
#include "Log/Logger.h"
#include "Models/Account/Access.h"
#include "Models/Account/DataExport.h"
#include "Models/Account/ExitIP.h"
#include "Models/Account/Referral.h"
#include "Models/Account/SignedInSession.h"
#include "Models/Account/Subscription.h"
#include "Models/Account/User.h"
#include "Models/DedicatedIP.h"
#include "Models/Device.h"
#include "Models/DeviceConfig.h"
#include "Models/Location.h"
#include "Models/SignIn/CodeSent.h"
#include "Models/SignIn/Passkey.h"
#include "Models/SignIn/SecondFactor.h"
#include "Models/Teams/Team.h"
#include "Problems/FailureReason.h"
#include "Support/Clock.h"
#include "Tunnel/TunnelStatus.h"

#include <QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace corvane::platform {
class PathMonitor;
}

namespace corvane {

class AccountSecurityHost;
class BillingHost;
class CorvaneVPNAPI;
class ModelBillingHost;
class ModelSecurityHost;
class NotificationsModel;
class Preferences;
class SecretStore;
class SmartLocationModel;
class TunnelDriver;
class WidgetRequest;

class AppModel final : public QObject, public SignInHost {
    Q_OBJECT
public:
    // Where the application stands.
    enum class Phase { launching, signedOut, needsPermission, ready };
    // Why a connect cannot start.
    enum class ConnectBlocker {
        notRegistered,
        noPlan,
        allowanceUsed,
        phoneRequired,
        locationNotIncluded,
        deviceLimit,
        noLocations,
        noTarget
    };
    // The connection a free account makes while the simulated driver is in use, for usage reports.
    struct SimulatedConnection {
        QDateTime since;
        QString id;
        bool operator==(const SimulatedConnection&) const = default;
    };

    static constexpr std::chrono::seconds refreshInterval{60};

    // The services are kept for the model's life; the clock is the time of every event and fixture.
    AppModel(std::shared_ptr<CorvaneVPNAPI> api, std::shared_ptr<SecretStore> secrets,
             std::shared_ptr<TunnelDriver> tunnel, Preferences* preferences, AppPlatform platform,
             Clock& clock = systemClock(), QObject* parent = nullptr);
    ~AppModel() override;

    // ---- services and sub-models (never replaced) ----------------------------------------------
    const CorvaneVPNAPI& api() const override { return *m_api; }
    // The service's base address: passkeys are bound to its domain.
    QUrl serviceURL() const;
    Preferences& preferences() const { return *m_preferences; }
    NotificationsModel& notifications() const { return *m_notifications; }
    ProtectionModel& protection() const { return *m_protection; }
    SmartLocationModel& smartLocation() const { return *m_smartLocation; }
    const std::shared_ptr<SecretStore>& secrets() const { return m_secrets; }
    TunnelDriver& tunnel() const { return *m_tunnel; }
    const DeviceKeys& keys() const { return m_keys; }
    const AppPlatform& platform() const { return m_platform; }
    ConnectionNotifier& notifier() { return m_notifier; }
    // The model as the billing model and the account-security flows see it.
    BillingHost& billingHost() const;
    AccountSecurityHost& securityHost() const;

    // ---- observed state (each has its change signal; an equal write announces nothing) --------
    const std::shared_ptr<AppUpdating>& updater() const { return m_updater; }
    void setUpdater(std::shared_ptr<AppUpdating> value); // announces on every assignment
    const std::optional<QString>& launchError() const { return m_launchError; }
    void setLaunchError(std::optional<QString> value);
    Phase phase() const { return m_phase; }
    void setPhase(Phase value);
    bool awaitingApproval() const { return m_awaitingApproval; }
    void setAwaitingApproval(bool value);
    Screen screen() const { return m_screen; }
    void setScreen(Screen value);
    const std::optional<User>& user() const { return m_user; }
    void setUser(std::optional<User> value);
    void setUser(User user) override { setUser(std::optional<User>(std::move(user))); }
    const std::optional<Subscription>& subscription() const { return m_subscription; }
    void setSubscription(std::optional<Subscription> value);
    const std::optional<QString>& deviceID() const { return m_deviceID; }
    void setDeviceID(std::optional<QString> value);
    const DeviceList& devices() const { return m_devices; }
    void setDevices(DeviceList value);
    const QList<Location>& fetchedLocations() const { return m_fetchedLocations; }
    void setFetchedLocations(QList<Location> value);
    const QList<DedicatedIP>& dedicatedIPs() const { return m_dedicatedIPs; }
    void setDedicatedIPs(QList<DedicatedIP> value);
    const QList<Team>& teams() const { return m_teams; }
    void setTeams(QList<Team> value);
    const QHash<QString, QList<TeamMember>>& teamMembers() const { return m_teamMembers; }
    void setTeamMembers(QHash<QString, QList<TeamMember>> value);
    const QSet<QString>& teamMembersFailed() const { return m_teamMembersFailed; }
    void setTeamMembersFailed(QSet<QString> value);
    const std::optional<MfaOverview>& mfa() const { return m_mfa; }
    void setMfa(std::optional<MfaOverview> value);
    // How many recovery codes the set last issued in this session held; none until one is issued.
    // Sets are not always of the usual size, and the count of those left is read against it.
    const std::optional<qint64>& recoveryCodeSetSize() const { return m_recoveryCodeSetSize; }
    void setRecoveryCodeSetSize(std::optional<qint64> value);
    const QList<SignedInSession>& sessions() const { return m_sessions; }
    void setSessions(QList<SignedInSession> value);
    const std::optional<DataExport>& dataExport() const { return m_dataExport; }
    void setDataExport(std::optional<DataExport> value);
    const std::optional<Access>& access() const { return m_access; }
    void setAccess(std::optional<Access> value);
    const std::optional<Referral>& referral() const { return m_referral; }
    void setReferral(std::optional<Referral> value);
    bool referralFailed() const { return m_referralFailed; }
    void setReferralFailed(bool value);
    bool wasOnFree() const { return m_wasOnFree; }
    void setWasOnFree(bool value);
    const std::optional<QString>& loadError() const { return m_loadError; }
    void setLoadError(std::optional<QString> value);
    const std::optional<QString>& refreshError() const { return m_refreshError; }
    void setRefreshError(std::optional<QString> value);
    // Why the service ended the last session (it refused the sign-in), while signed out after it;
    // none after a sign-out of the person's own and once signed in again.
    const std::optional<FailureReason>& sessionEndReason() const { return m_sessionEndReason; }
    void setSessionEndReason(std::optional<FailureReason> value);
    bool refreshing() const { return m_refreshing; }
    void setRefreshing(bool value);
    const ConnectionMachine& machine() const { return m_machine; }
    void setMachine(ConnectionMachine value);
    const std::optional<TunnelStatus>& tunnelStatus() const { return m_tunnelStatus; }
    void setTunnelStatus(std::optional<TunnelStatus> value);
    const std::optional<ConnectTarget>& target() const { return m_target; }
    void setTarget(std::optional<ConnectTarget> value);
    const std::optional<ExitIP>& exitCheck() const { return m_exitCheck; }
    void setExitCheck(std::optional<ExitIP> value);
    const std::optional<WiFiTrust>& suspectWiFi() const { return m_suspectWiFi; }
    void setSuspectWiFi(std::optional<WiFiTrust> value);
    // A move of the running connection to another place that could not get that place's
    // configuration: the connection stays where it was, and this says why the move failed.
    struct SwitchFailure {
        FailureReason reason;
        ConnectTarget wanted;
        bool operator==(const SwitchFailure&) const = default;
    };
    const std::optional<SwitchFailure>& switchFailure() const { return m_switchFailure; }
    void setSwitchFailure(std::optional<SwitchFailure> value);

    // ---- model-internal state, readable for the shell and tests --------------------------------
    const std::optional<ModelTask>& connectTask() const { return m_connectTask; }
    const std::optional<ModelTask>& startingWatchTask() const { return m_startingWatchTask; }
    const std::optional<ModelTask>& exitCheckTask() const { return m_exitCheckTask; }
    const platform::PathMonitor* pathMonitor() const { return m_pathMonitor.get(); }
    QDateTime locationsFetchedAt() const { return m_locationsFetchedAt; }
    bool permissionAfterPlan() const { return m_permissionAfterPlan; }
    const std::optional<SimulatedConnection>& simulatedConnection() const { return m_simulatedConnection; }
    bool restartingTunnel() const { return m_restartingTunnel; }
    const std::optional<DeviceConfig>& requestedConfig() const { return m_requestedConfig; }
    const std::optional<QString>& connectedLocationCode() const { return m_connectedLocationCode; }
    TunnelCommandQueue& tunnelCommands() { return m_tunnelCommands; }
    qint64 tunnelGeneration() const { return m_tunnelGeneration; }
    qint64 sessionGeneration() const { return m_sessionGeneration; }
    // Taken before a call whose answer is written into this account's state; see SessionTicket.
    SessionTicket sessionTicket() const { return SessionTicket(this, m_sessionGeneration, leavingSession()); }
    // From the start of a sign-out or an accepted deletion until the reset of the session begins.
    bool leavingSession() const { return m_sessionGeneration == m_leavingGeneration; }
    const std::optional<ConnectionSettings>& sentSettings() const { return m_sentSettings; }

    // ---- values read from the state (AppModelState.cpp) ----------------------------------------
    // The location list to show: on the free tier each capacity is the free pool's.
    QList<Location> locations() const;
    bool isFree() const;
    const ConnectionState& connectionState() const { return m_machine.state(); }

    // ---- connect gates and target resolution (AppModelConnectGates.cpp) ------------------------
    std::optional<ConnectBlocker> connectBlocker() const;
    void connect();
    // Selects the target when one is given, then connects unless already up.
    void connect(const std::optional<ConnectTarget>& target);
    std::optional<Location> location(const QString& code) const;
    std::optional<Location> location(const ConnectTarget& target) const;
    void switchToFasterLocation();

    // ---- access predicates, fallback target and free-tier stop (AppModelAccess.cpp) ------------
    // True while access has not loaded yet.
    bool accessActive() const;
    bool isLocked(const ConnectTarget& target) const;
    bool isLocked(const Location& location) const;
    bool canConnect(const ConnectTarget& target) const;
    std::optional<ConnectTarget> fallbackTarget() const;
    // The available locations, free-tier ones first on the free tier.
    ConnectableLocations connectableLocations() const;
    // Ends a connection that the tunnel extension stopped itself, then refreshes.
    QCoro::Task<> endWithFailure(FailureReason reason);

    // ---- connection events and links back (AppModelEvents.cpp) ---------------------------------
    void handle(const ConnectionEvent& event);
    QCoro::Task<> syncWithSystemTunnel();
    QCoro::Task<> handleConfigRequest();
    QCoro::Task<> checkPlacement();
    ProtectionModel::Context protectionContext() const;
    std::optional<Device> thisDevice() const;
    void deviceUpdated(const Device& device);
    void tunnelOptionsChanged();
    void settingsChanged();
    void tunnelNeedsApproval();
    // Saves the connection settings into the tunnel's configuration; restarts a running tunnel
    // only with `restart`. Not awaited.
    void pushSettings(bool restart);
    // A failure from an up state that leaves the tunnel running (the kill switch holds traffic).
    bool keepsTunnelUp(const ConnectionState& from, FailureReason reason) const;

    // ---- the connect task (AppModelConnect.cpp) ------------------------------------------------
    TunnelOptions tunnelOptions() const;
    // Runs a tunnel command after those queued before it and passes on its error.
    QCoro::Task<> runTunnelCommand(std::function<QCoro::Task<>()> operation);
    // Never throws: the outcome is loadError or a refreshed model.
    QCoro::Task<> retryDeviceRegistration();
    // Reloads the locations every few seconds while one of them is starting; one watch at a time.
    void watchStartingLocation();

    // ---- status poll and exit check (AppModelPolling.cpp; pollStatus is declared below) ---------
    void correctExit(const TunnelStatus& status);
    void startExitCheck();
    QCoro::Task<> reportSimulatedUsage(TunnelStatus status);

    // ---- target selection and disconnect (AppModelSelection.cpp) -------------------------------
    // A locked target is ignored; a new one while up moves the tunnel there.
    void select(const ConnectTarget& target);
    void toggleConnection();
    void disconnect();
    void dismissFailure();
    // Tries the failed move again, to the place it wanted.
    void retrySwitch();
    // The free allowance to show; hidden on request until most of it is used.
    std::optional<DataAllowance> visibleAllowance() const;
    QString title(const ConnectTarget& target) const;
    QCoro::Task<> loadMembers(Team team);
    void clearLoadError();

    // ---- launch, network path and Wi-Fi trust (AppModelLaunch.cpp) -----------------------------
    // Launches once and starts the path monitor; later calls do nothing.
    void start();
    // The launch alone, once: a program that shows a window starts the path monitor behind its
    // first frame, since its first reading and its bus subscriptions wait on the system.
    void startLaunch();
    void startPathMonitor();
    // A path change before a session is ready is kept for the end of the session's start.
    void networkPathChanged();
    void checkMissedPathChange();
    void retryLaunch();
    QCoro::Task<> checkWiFiTrust();
    void trustSuspectWiFi();
    void dismissSuspectWiFi();
    QCoro::Task<> recheckSmartLocation();
    QCoro::Task<> checkStartFailures();
    QCoro::Task<> enterSignedOut();
    // Why the suspect network could not be trusted; the warning stays beside it.
    const std::optional<QString>& trustRefusal() const { return m_trustRefusal; }
    void setTrustRefusal(std::optional<QString> value);

    // ---- session start, registration and reset (AppModelSession.cpp) ---------------------------
    QCoro::Task<> startSession() override;
    // Throws the store's or the service's error.
    QCoro::Task<> registerDeviceIfNeeded();
    QCoro::Task<> registerWhenAllowed();
    QCoro::Task<> askPermissionAfterPlan();
    // Throws the driver's error; then the permission screen stays.
    QCoro::Task<> allowVPN();
    void skipPermission();
    void askNotificationPermission();
    void startStatusWatch();
    void startRefreshLoop();
    QCoro::Task<> appDidBecomeActive();
    QCoro::Task<> resetSession();
    QCoro::Task<> pollStatus();

    // ---- account refresh (AppModelRefresh.cpp) -------------------------------------------------
    QCoro::Task<> refresh();
    QCoro::Task<> reloadLocationsIfStale();
    QCoro::Task<> refreshConfigToken(bool force);
    QCoro::Task<> loadProtectionPlans();
    static QString refreshFailureText(const QStringList& names, const QList<std::exception_ptr>& errors);
    // Only a computer without a network: no route or a connection dropped on the way.
    static bool isOffline(std::exception_ptr error);

    // ---- device and profile actions (AppModelProfile.cpp) --------------------------------------
    // Removal and renaming report through loadError; the others throw the service's error.
    QCoro::Task<> removeDevice(QString id);
    QCoro::Task<bool> renameDevice(QString id, QString name);
    QCoro::Task<> renameThisMac(QString name);
    QCoro::Task<> updateProfile(std::optional<QString> name, std::optional<QString> country,
                                std::optional<QString> email);
    QCoro::Task<> updateName(QString name);
    QCoro::Task<> sendPhoneCode(QString phoneE164, PhoneChannel channel);
    QCoro::Task<> confirmPhone(QString phoneE164, QString code);
    QCoro::Task<> reloadAccount();

    // ---- security, sessions and data export (AppModelSecurity.cpp) ----------------------------
    QCoro::Task<> removeFactor(MfaFactor factor);
    QCoro::Task<QStringList> regenerateRecoveryCodes();
    QCoro::Task<QStringList> confirmTotp(TotpEnrolment enrolment, QString code);
    QCoro::Task<QStringList> registerPasskey(QString name, PasskeyRegistration registration);
    QCoro::Task<> revokeSession(SignedInSession session);
    QCoro::Task<> revokeOtherSessions();
    QCoro::Task<> loadDataExport();
    QCoro::Task<> requestDataExport();
    // The export written to the user's private export folder (the earlier one removed).
    QCoro::Task<QUrl> downloadDataExport();
    // Removes written exports; a sign-out leaves none behind.
    void removeDataExportFiles() const;

    // ---- sign-out and account deletion (AppModelSignOut.cpp) -----------------------------------
    QCoro::Task<> signOut();
    // Throws the service's error before anything local changes.
    QCoro::Task<> deleteProfile();

    // ---- referral actions (AppModelAccount.cpp) -------------------------------------------------
    // Throws the service's refusal; the reloads after a granted claim never throw.
    QCoro::Task<qint64> claimReferral(QString code) override;
    QCoro::Task<> loadReferral();

    // ---- requests from outside the window (AppModelRequests.cpp) -------------------------------
    // Carries out a widget's request as a click in the window would; throws
    // ConnectionRequestError only. With `waitUntilConnected`, anything but connected is an error.
    QCoro::Task<> perform(WidgetRequest request, bool waitUntilConnected, std::chrono::milliseconds timeout);
    // The title and message that explain a blocker.
    std::pair<QString, QString> blockedText(ConnectBlocker blocker) const;

    // ---- plan, IP and location presentation (AppModelPresentation.cpp) -------------------------
    std::optional<AddonCode> addonAwaitingLocation() const;
    bool appStoreSubscriptionActive() const;
    bool canBuyDedicatedIP() const;
    bool plusIPUnclaimed() const;
    std::optional<Subscription> lapsedSubscription() const;
    std::optional<Location> bestFreeLocation() const;
    std::optional<DedicatedIP> troubledResidentialIP() const;
    QString ipLabel(const ConnectTarget& target) const;
    // These throw the service's error and then change nothing.
    QCoro::Task<> setSharedFallback(DedicatedIP ip, bool on);
    QCoro::Task<> leaseDedicatedIP(QString locationCode, bool residential);
    QCoro::Task<> leaseDedicatedIP(QString locationCode);
    QCoro::Task<> releaseDedicatedIP(DedicatedIP ip);
    // Replaces who may use a team's address, then refreshes the account; a refused call refreshes
    // nothing and reaches the caller.
    QCoro::Task<> updateDedicatedIPAccess(QString ipId, QList<QString> memberIds);
    QCoro::Task<> syncAppStoreTransaction(QString signedTransaction);
    QCoro::Task<> syncAppStoreTransaction(QString signedTransaction, QString leaseId);

    // ---- fixtures (AppModelFixtures.cpp) -------------------------------------------------------
    // A real model over in-memory and simulated services, filled with PreviewData, for pictures
    // of the views; nothing in the running application calls it (PreviewData.cpp).
    static std::unique_ptr<AppModel>
    preview(ConnectionState state = ConnectionState::disconnected(), Phase phase = Phase::ready,
            QString deviceID = QStringLiteral("mac-1"),
            AppPlatform platform = AppPlatform::preview(QStringLiteral("computer")));
    struct Seed {
        Phase phase = Phase::ready;
        User user;
        std::optional<QString> deviceID;
        DeviceList devices;
        QList<Location> locations;
        QList<DedicatedIP> dedicatedIPs;
        QList<Team> teams;
        QHash<QString, QList<TeamMember>> members;
        std::optional<MfaOverview> mfa;
        QList<SignedInSession> sessions;
        Access access;
        ConnectionState state;
        std::optional<ConnectTarget> target;
        TunnelStatus status;
        std::optional<ExitIP> exitCheck;
    };
    // Sets the whole visible state at once.
    void seed(Seed state);
    // A free account with `usedFraction` of its 10 GiB used.
    void simulateFreeTier(bool resetting, double usedFraction);
    void simulateNoPlan(std::optional<Subscription> subscription);
    void showAwaitingApproval();
    void pauseStatus(qint64 minutes);
    void setAdFilterAllowed(std::optional<bool> allowed);
    void clearMfa();

Q_SIGNALS:
    void updaterChanged();
    void launchErrorChanged();
    void phaseChanged();
    void awaitingApprovalChanged();
    void screenChanged();
    void userChanged();
    void subscriptionChanged();
    void deviceIDChanged();
    void devicesChanged();
    void fetchedLocationsChanged();
    void dedicatedIPsChanged();
    void teamsChanged();
    void teamMembersChanged();
    void teamMembersFailedChanged();
    void mfaChanged();
    void recoveryCodeSetSizeChanged();
    void sessionsChanged();
    void dataExportChanged();
    void accessChanged();
    void referralChanged();
    void referralFailedChanged();
    void wasOnFreeChanged();
    void loadErrorChanged();
    void refreshErrorChanged();
    void sessionEndReasonChanged();
    void refreshingChanged();
    void machineChanged();
    void tunnelStatusChanged();
    void targetChanged();
    void exitCheckChanged();
    void suspectWiFiChanged();
    void switchFailureChanged();
    void trustRefusalChanged();

private:
    using Changed = void (AppModel::*)();

    // Stores the value and announces it, once, only when it differs from the stored one.
    template <typename T, typename V> void assign(T& field, V&& value, Changed changed) {
        if (field == value)
            return;
        field = std::forward<V>(value);
        Q_EMIT(this->*changed)();
    }
    // A change made where the value is stored announces only when it left the value different.
    template <typename T, typename F> void changeInPlace(T& field, Changed changed, F&& change) {
        const T before = field;
        change(field);
        if (!(field == before))
            Q_EMIT(this->*changed)();
    }

    void installDriverCallbacks();
    void noteIssuedRecoveryCodes(const QStringList& codes, const SessionTicket& session);
    QCoro::Task<> reloadDevices(SessionTicket session);
    QString exportFolder() const;
    QCoro::Task<> launchBody();
    // True when the service's list of this account's devices loaded and lacks the device.
    QCoro::Task<bool> serviceForgot(QString deviceID);
    // The user text of a failed registration at session start; none leaves loadError as it is.
    std::optional<QString> registrationFailureText(std::exception_ptr error) const;
    // Deletes every item of this computer's device identity, each one whatever the others did;
    // what could not be deleted is deleted at the next session start.
    QCoro::Task<> forgetDeviceIdentity();
    QCoro::Task<> retryForgettingDeviceIdentity();
    // Queues the tunnel's turn-off without waiting for it.
    void enqueueStop();
    QCoro::Task<> startingWatchBody(ModelTask task);
    QCoro::Task<> runExitCheck(std::optional<ConnectTarget> target, ModelTask task);
    bool exitMatches(const std::optional<ConnectTarget>& target, const QString& ip) const;
    QCoro::Task<> warmSelectedLocation(QString code);
    QCoro::Task<> refreshStep(ModelTask task);
    QCoro::Task<> statusStep(ModelTask task);
    void observeConnectionSettings();
    // Where a connect over a running tunnel moves from: the machine and place it had.
    struct SwitchOrigin {
        ConnectionMachine machine;
        ConnectTarget target;
        std::optional<QString> locationCode;
    };
    // The connect task's body; it reads the target and device as they were when it started.
    QCoro::Task<> connectBody(ConnectTarget target, QString deviceID, ModelTask task,
                              std::optional<SwitchOrigin> origin);
    static bool keepsRunningTunnel(FailureReason reason);
    // A move whose configuration could not be had leaves the running tunnel as it was.
    void keepRunningTunnel(const SwitchOrigin& origin, const ConnectTarget& wanted, FailureReason reason);

    // Fields in declared order.
    std::shared_ptr<CorvaneVPNAPI> m_api;                     // 0
    Preferences* m_preferences;                               // 1
    std::unique_ptr<NotificationsModel> m_notifications;      // 2
    std::unique_ptr<ProtectionModel> m_protection;            // 3
    std::unique_ptr<SmartLocationModel> m_smartLocation;      // 4
    std::shared_ptr<AppUpdating> m_updater;                   // 5 observed
    std::shared_ptr<SecretStore> m_secrets;                   // 6
    std::shared_ptr<TunnelDriver> m_tunnel;                   // 7
    DeviceKeys m_keys;                                        // 8
    AppPlatform m_platform;                                   // 9
    platform::Logger m_log;                                   // 10
    std::optional<ModelTask> m_connectTask;                   // 11
    std::optional<ModelTask> m_statusTask;                    // 12
    std::optional<ModelTask> m_launchTask;                    // 13
    std::optional<QString> m_launchError;                     // 14 observed
    std::optional<ModelTask> m_refreshTask;                   // 15
    std::optional<ModelTask> m_startingWatchTask;             // 16
    QDateTime m_locationsFetchedAt;                           // 17
    bool m_permissionAfterPlan = false;                       // 18
    ConnectionNotifier m_notifier;                            // 19
    std::optional<SimulatedConnection> m_simulatedConnection; // 20
    QDateTime m_lastSimulatedReport;                          // 21
    Phase m_phase = Phase::launching;                         // 22 observed
    bool m_awaitingApproval = false;                          // 23 observed
    Screen m_screen = Screen::connect;                        // 24 observed
    std::optional<User> m_user;                               // 25 observed
    std::optional<Subscription> m_subscription;               // 26 observed
    std::optional<QString> m_deviceID;                        // 27 observed
    DeviceList m_devices{{}, 0, 5};                           // 28 observed
    QList<Location> m_fetchedLocations;                       // 29 observed
    QList<DedicatedIP> m_dedicatedIPs;                        // 30 observed
    QList<Team> m_teams;                                      // 31 observed
    QHash<QString, QList<TeamMember>> m_teamMembers;          // 32 observed
    QSet<QString> m_teamMembersFailed;                        // 33 observed
    std::optional<MfaOverview> m_mfa;                         // 34 observed
    std::optional<qint64> m_recoveryCodeSetSize;              // 34a observed
    QList<SignedInSession> m_sessions;                        // 35 observed
    std::optional<DataExport> m_dataExport;                   // 36 observed
    std::optional<Access> m_access;                           // 37 observed
    std::optional<Referral> m_referral;                       // 38 observed
    bool m_referralFailed = false;                            // 39 observed
    bool m_wasOnFree = false;                                 // 40 observed
    std::optional<QString> m_loadError;                       // 41 observed
    std::optional<QString> m_refreshError;                    // 42 observed
    std::optional<FailureReason> m_sessionEndReason;          // observed
    bool m_refreshing = false;                                // 43 observed
    ConnectionMachine m_machine;                              // 44 observed
    std::optional<TunnelStatus> m_tunnelStatus;               // 45 observed
    std::optional<ConnectTarget> m_target;                    // 46 observed
    std::optional<ExitIP> m_exitCheck;                        // 47 observed
    std::optional<WiFiTrust> m_suspectWiFi;                   // 48 observed
    std::unique_ptr<platform::PathMonitor> m_pathMonitor;     // 49
    bool m_restartingTunnel = false;                          // 50
    std::optional<ModelTask> m_exitCheckTask;                 // 51
    std::optional<DeviceConfig> m_requestedConfig;            // 52
    std::optional<QString> m_connectedLocationCode;           // 53
    QDateTime m_lastCorrection;                               // 54
    TunnelCommandQueue m_tunnelCommands;                      // 55
    qint64 m_tunnelGeneration = 0;                            // 56
    qint64 m_sessionGeneration = 0;                           // 57
    std::optional<ConnectionSettings> m_sentSettings;         // 58

    Clock* m_clock;
    std::optional<SwitchFailure> m_switchFailure; // observed
    // The place a selection made while up moves the connection away from.
    std::optional<ConnectTarget> m_selectedBefore;
    bool m_settingsChangeQueued = false;
    std::optional<QString> m_trustRefusal;
    bool m_pathChangeMissed = false;
    qint64 m_leavingGeneration = -1; // the session a way out has begun to end
    std::unique_ptr<ClockTimer> m_statusTimer;
    std::unique_ptr<ClockTimer> m_refreshTimer;
    int m_refreshesRunning = 0; // overlapping refreshes: the indicator stays on until the last ends
    std::unique_ptr<ModelBillingHost> m_billingHost;
    std::unique_ptr<ModelSecurityHost> m_securityHost;

    // What the fetched list makes for the tier, kept while both stay: the place lists read these
    // many times an update.
    struct LocationViews {
        QList<Location> fetched;
        bool free = false;
        QList<Location> shown;
        ConnectableLocations connectable;
        QHash<QString, qsizetype> shownByCode;
    };
    const LocationViews& locationViews() const;
    mutable std::optional<LocationViews> m_locationViews;
};

} // namespace corvane
