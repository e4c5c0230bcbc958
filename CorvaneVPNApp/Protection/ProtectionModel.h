#pragma once

// The application's view of this computer's threat protection: the phishing level, the ad and
// tracker filter, a pause, the recent blocks and a protection link waiting for its prompt. It
// keeps no copy of the account: every derived value asks the application model for a fresh
// Context and combines it with the few values the model owns (pending changes, a requested
// pause, the plan list). Lives on the main thread; no action throws.

#include "Protection/ProtectionLink.h"

#include "Log/Logger.h"
#include "Models/Account/Access.h"
#include "Models/Account/Subscription.h"
#include "Models/Plans/Plan.h"
#include "Models/Protection.h"
#include "Support/Clock.h"
#include "Tunnel/BlockPage.h"
#include "Tunnel/TunnelStatus.h"

// moc runs with the compiler's GNU predefinitions, where `linux` is a macro that breaks the device
// platform enumeration; moc needs none of the model types.
#ifndef Q_MOC_RUN
#include "Models/Device.h"
#endif

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>
#include <variant>

namespace corvane {

class CorvaneVPNAPI;
class DevicesAPI;
class Preferences;
class TunnelDriver;

class ProtectionModel : public QObject {
    Q_OBJECT
public:
    // What the application model knows now; built afresh for every question.
    struct Context {
        std::optional<QString> deviceID;
        std::optional<Device> device; // the device-list entry of deviceID
        std::optional<TunnelStatus> status;
        bool connected = false;
        bool isFree = false;
        std::optional<Access> access;
        std::optional<Subscription> subscription;
    };

    enum class AdBlocker { available, locked, hidden };

    // The answer to a site check.
    class CheckResult {
    public:
        struct Blocked {
            ThreatCheck check;
            bool operator==(const Blocked&) const = default;
        };
        struct NotBlocked {
            QString domain; // as the service wrote it
            bool operator==(const NotBlocked&) const = default;
        };
        struct Failed {
            QString text;
            bool operator==(const Failed&) const = default;
        };
        using Case = std::variant<Blocked, NotBlocked, Failed>;

        CheckResult(Case value) : m_value(std::move(value)) {}
        static CheckResult blocked(ThreatCheck check) { return CheckResult(Blocked{std::move(check)}); }
        static CheckResult notBlocked(QString domain) { return CheckResult(NotBlocked{std::move(domain)}); }
        static CheckResult failed(QString text) { return CheckResult(Failed{std::move(text)}); }

        const Case& value() const { return m_value; }
        bool operator==(const CheckResult&) const = default;

    private:
        Case m_value;
    };

    using ContextFunction = std::function<Context()>;
    using DeviceUpdated = std::function<void(const Device&)>;
    using TunnelOptionsChanged = std::function<void()>;
    // A new client of the block-page service inside the tunnel for each use.
    using MakeBlockPage = std::function<BlockPage()>;

    static constexpr double blockPageTimeoutSeconds = 5.0;

    // Texts of the protection pages.
    static const QString turnOffWarning;
    static const QString strictUnavailableNotice;
    static const QString adBlockerNote;
    static const QString encryptedDNSNote;
    static const QString phishingLimitsNote;
    // Shown when a typed site is no host name.
    static const QString siteNamePrompt;

    ProtectionModel(CorvaneVPNAPI* api, TunnelDriver* tunnel, Preferences* preferences,
                    const QString& logSubsystem, QObject* parent = nullptr);
    // `clock` gives the time that pauses are measured against.
    ProtectionModel(DevicesAPI* api, TunnelDriver* tunnel, Preferences* preferences,
                    const QString& logSubsystem, Clock& clock, QObject* parent = nullptr);

    // The hooks run on the main thread, must not suspend and must not keep the application model
    // alive; replacing them tells nobody.
    void setContext(std::function<Context()> hook);
    void setOnDeviceUpdated(std::function<void(const Device&)> hook);
    void setOnTunnelOptionsChanged(std::function<void()> hook);
    void setMakeBlockPage(MakeBlockPage make);
    Context context() const { return m_context(); }

    // Observed fields. A write of an equal value notifies nobody.
    const QList<Plan>& plans() const { return m_plans; }
    void setPlans(QList<Plan> plans);
    bool adFilterRefused() const { return m_adFilterRefused; }
    const std::optional<bool>& pendingAdFilter() const { return m_pendingAdFilter; }
    const std::optional<PhishingProtection>& pendingLevel() const { return m_pendingLevel; }
    const std::optional<QDateTime>& requestedPause() const { return m_requestedPause; }
    bool saving() const { return m_saving; }
    const std::optional<QString>& message() const { return m_message; }
    void setMessage(std::optional<QString> message);
    const QList<RecentBlock>& recentBlocks() const { return m_recentBlocks; }
    bool loadingRecentBlocks() const { return m_loadingRecentBlocks; }
    const std::optional<QString>& recentBlocksError() const { return m_recentBlocksError; }
    const std::optional<ProtectionLink>& pendingLink() const { return m_pendingLink; }
    // A newer link replaces a waiting one; the prompt sets none when it closes.
    void setPendingLink(std::optional<ProtectionLink> link);

    // Derived values; each reads the context afresh.
    bool hasDeviceProtection() const;
    bool adFilter() const;
    AdBlocker adBlocker() const;
    PhishingProtection level() const;
    std::optional<PhishingProtection> appliedLevel() const;
    bool downgraded() const;
    std::optional<ProtectionEnforcement> enforcement() const;
    std::optional<QDateTime> pausedUntil() const;
    bool isPaused() const { return pausedUntil().has_value(); }
    std::optional<QString> pauseBlockedReason() const;

    // Reloads the recent blocks when they are shown and the tunnel is connected.
    QCoro::Task<void> refreshRecentBlocksIfShown();
    // Forgets the account's protection state; running saves and loads clear their own flags.
    void reset();

    // Level and ad-filter changes: shown at once, saved on the service, then the tunnel re-checks
    // its placement while connected.
    QCoro::Task<void> setAdFilter(bool on);
    QCoro::Task<void> setLevel(PhishingProtection level);

    // Pause and resume of phishing protection, carried out by the tunnel.
    QCoro::Task<void> pause(qint64 minutes);
    QCoro::Task<void> resume();
    static QString pauseQuestion(qint64 minutes);
    static QString resumeText(const QDateTime& until, const QDateTime& now);

    // Recent blocks, site checks and reports.
    QCoro::Task<void> setShowRecentBlocks(bool on);
    QCoro::Task<void> loadRecentBlocks();
    QCoro::Task<CheckResult> check(QString domain);
    // None when the service took the report, else the text to show.
    QCoro::Task<std::optional<QString>> report(QString domain, ThreatReportKind kind,
                                               std::optional<BlockZone> zone, std::optional<QString> note);

Q_SIGNALS:
    void plansChanged();
    void adFilterRefusedChanged();
    void pendingAdFilterChanged();
    void pendingLevelChanged();
    void requestedPauseChanged();
    void savingChanged();
    void messageChanged();
    void recentBlocksChanged();
    void loadingRecentBlocksChanged();
    void recentBlocksErrorChanged();
    void pendingLinkChanged();

private:
    void setAdFilterRefused(bool refused);
    void setPendingAdFilter(std::optional<bool> value);
    void setPendingLevel(std::optional<PhishingProtection> value);
    void setRequestedPause(std::optional<QDateTime> value);
    void setSaving(bool saving);
    void setRecentBlocks(QList<RecentBlock> blocks);
    void setLoadingRecentBlocks(bool loading);
    void setRecentBlocksError(std::optional<QString> error);

    // The refusal of the ad filter still counts: the account has not changed since into one that
    // grants the filter (an access record that allows it, a team's access, or a plan that includes it).
    bool refusalStands(const Context& context) const;
    // The ad-blocker state of a refused or disallowed filter.
    static AdBlocker lockedOrHidden(const Context& context);
    static AdBlocker byDeviceFilter(const Context& context);

    DevicesAPI* m_api;
    TunnelDriver* m_tunnel;
    Preferences* m_preferences;
    platform::Logger m_log;
    Clock* m_clock;

    ContextFunction m_context;
    DeviceUpdated m_onDeviceUpdated;
    TunnelOptionsChanged m_onTunnelOptionsChanged;
    MakeBlockPage m_makeBlockPage;

    QList<Plan> m_plans;
    bool m_adFilterRefused = false;
    // The access record and the plan when the service refused the filter; a different one that
    // grants the filter ends the refusal.
    std::optional<Access> m_refusedAccess;
    std::optional<QString> m_refusedPlanCode;
    std::optional<bool> m_pendingAdFilter;
    std::optional<PhishingProtection> m_pendingLevel;
    std::optional<QDateTime> m_requestedPause;
    // Counts resumes and resets, so that a pause answered after one of them leaves no pause behind.
    quint64 m_pauseEpoch = 0;
    bool m_saving = false;
    std::optional<QString> m_message;
    QList<RecentBlock> m_recentBlocks;
    bool m_loadingRecentBlocks = false;
    std::optional<QString> m_recentBlocksError;
    std::optional<ProtectionLink> m_pendingLink;
};

// Display texts of a level.
QString title(PhishingProtection level);
QString summary(PhishingProtection level);

} // namespace corvane
