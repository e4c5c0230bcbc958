#pragma once

#include "Screens/Referral/ReferralDecisions.h"
#include "Screens/ScreenModel.h"

#include "Models/Account/Referral.h"

#include <QProperty>
#include <QString>
#include <QUrl>

#include <memory>
#include <optional>

namespace corvane {

class AppModel;
class Clock;
class ClockTimer;

// What the invite page shows: the account's referral (code, link, reward, figures, invitations)
// once loaded, whether it is still loading, the invitations listed, a copy's confirmation and the
// outcome of claiming a friend's code; and its flows: loading (again), copying, sharing, showing
// every invitation, claiming a code.
class ReferralScreen : public ScreenModel {
    Q_OBJECT
public:
    struct ClaimResult {
        QString text;
        bool failed = false;
        bool operator==(const ClaimResult&) const = default;
    };

private:
    Q_PROPERTY(std::optional<Referral> referral READ referral NOTIFY referralChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY subtitleChanged)
    Q_PROPERTY(QString reward READ reward NOTIFY rewardChanged)
    Q_PROPERTY(bool showsClaim READ showsClaim NOTIFY showsClaimChanged)
    Q_PROPERTY(QList<ReferralInvite> invites READ invites NOTIFY invitesChanged)
    Q_PROPERTY(bool showingAll READ showingAll NOTIFY showingAllChanged)
    Q_PROPERTY(std::optional<ReferralDecisions::Copied> copied READ copied NOTIFY copiedChanged)
    Q_PROPERTY(bool claimBusy READ claimBusy NOTIFY claimBusyChanged)
    Q_PROPERTY(std::optional<ClaimResult> claimResult READ claimResult NOTIFY claimResultChanged)

public:
    static constexpr std::chrono::seconds copiedFor{2};

    // `clock` times a copy's confirmation.
    ReferralScreen(AppModel& model, Clock& clock, QObject* parent = nullptr);
    ~ReferralScreen() override;

    std::optional<Referral> referral() const { return m_referral; }
    // Until the first load (or a retry) has answered.
    bool loading() const { return m_loading; }
    // The headline under the title while invites are on; empty otherwise.
    QString subtitle() const { return m_subtitle; }
    // "1GB".
    QString reward() const { return m_reward; }
    bool showsClaim() const { return m_showsClaim; }
    // The invitations listed: five until every one is asked for.
    QList<ReferralInvite> invites() const { return m_invites; }
    bool showingAll() const { return m_showingAll; }
    // What was copied last, for two seconds after the press.
    std::optional<ReferralDecisions::Copied> copied() const { return m_copied; }
    bool claimBusy() const { return m_claimBusy; }
    // Until the next claim.
    std::optional<ClaimResult> claimResult() const { return m_claimResult; }

    // The page came on screen: the first time, the referral is loaded.
    void appear();
    void retry();
    void copy(ReferralDecisions::Copied kind);
    // The desktop has no share picker: the message goes out by e-mail, the person picks whom to.
    void share();
    void toggleShowingAll();
    // Claims the typed code, trimmed and upper-cased; nothing while a claim is under way or for a
    // blank code.
    void claim(const QString& typed);

Q_SIGNALS:
    void referralChanged();
    void loadingChanged();
    void subtitleChanged();
    void rewardChanged();
    void showsClaimChanged();
    void invitesChanged();
    void showingAllChanged();
    void copiedChanged();
    void claimBusyChanged();
    void claimResultChanged();
    // What only the view can do: put a text on the clipboard, open a link.
    void clipboardRequested(const QString& text);
    void linkRequested(const QUrl& link);
    // A claim went through: the typed code has done its work.
    void claimed();

private:
    void update() override;
    QCoro::Task<> load();
    QCoro::Task<> runClaim(QString code);

    AppModel& m_model;
    std::unique_ptr<ClockTimer> m_copiedTimer;
    bool m_appeared = false;

    Q_OBJECT_BINDABLE_PROPERTY(ReferralScreen, std::optional<Referral>, m_referral,
                               &ReferralScreen::referralChanged)
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(ReferralScreen, bool, m_loading, true,
                                         &ReferralScreen::loadingChanged)
    Q_OBJECT_BINDABLE_PROPERTY(ReferralScreen, QString, m_subtitle, &ReferralScreen::subtitleChanged)
    Q_OBJECT_BINDABLE_PROPERTY(ReferralScreen, QString, m_reward, &ReferralScreen::rewardChanged)
    Q_OBJECT_BINDABLE_PROPERTY(ReferralScreen, bool, m_showsClaim, &ReferralScreen::showsClaimChanged)
    Q_OBJECT_BINDABLE_PROPERTY(ReferralScreen, QList<ReferralInvite>, m_invites,
                               &ReferralScreen::invitesChanged)
    Q_OBJECT_BINDABLE_PROPERTY(ReferralScreen, bool, m_showingAll, &ReferralScreen::showingAllChanged)
    Q_OBJECT_BINDABLE_PROPERTY(ReferralScreen, std::optional<ReferralDecisions::Copied>, m_copied,
                               &ReferralScreen::copiedChanged)
    Q_OBJECT_BINDABLE_PROPERTY(ReferralScreen, bool, m_claimBusy, &ReferralScreen::claimBusyChanged)
    Q_OBJECT_BINDABLE_PROPERTY(ReferralScreen, std::optional<ClaimResult>, m_claimResult,
                               &ReferralScreen::claimResultChanged)
};

} // namespace corvane
