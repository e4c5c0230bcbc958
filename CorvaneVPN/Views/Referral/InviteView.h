#pragma once

#include "Views/Referral/ReferralDecisions.h"

#include "Kit/Support/TimerSource.h"

#include <QCoroTask>
#include <QWidget>

#include <memory>
#include <optional>

class QVBoxLayout;

namespace corvane {

class AppModel;
class ClaimInviteCodeCard;
class PageColumn;
class PageReads;

// The invite page: the person's code and link with copy and share, the reward, what was earned,
// the invitations made with the code, and a card to enter a friend's code.
class InviteView : public QWidget {
    Q_OBJECT
public:
    explicit InviteView(AppModel& model, QWidget* parent = nullptr);
    InviteView(AppModel& model, TimerSource& timers, QWidget* parent = nullptr);
    ~InviteView() override;

    bool loading() const { return m_loading; }
    std::optional<ReferralDecisions::Copied> copied() const { return m_copied; }
    bool showingAll() const { return m_showingAll; }
    // The page came on screen: the first time, it loads the referral state.
    void appear();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void rebuild();
    QWidget* heldContent(const Referral& referral);
    QWidget* loadErrorCard();
    QWidget* codeCard(const Referral& referral);
    QWidget* invitesSection(const Referral& referral);
    QWidget* copyButton(ReferralDecisions::Copied kind, const Referral& referral, QWidget* parent);
    void copy(ReferralDecisions::Copied kind, const Referral& referral);
    void retry();
    QCoro::Task<> runLoad();

    AppModel& m_model;
    TimerSource& m_timers;
    bool m_loading = true;
    bool m_appeared = false;
    std::optional<ReferralDecisions::Copied> m_copied;
    bool m_showingAll = false;
    PageColumn* m_page;
    QWidget* m_content;
    QVBoxLayout* m_contentLayout;
    ClaimInviteCodeCard* m_claim;
    std::vector<std::unique_ptr<PendingTimer>> m_resets;
    PageReads* m_reads;
};

} // namespace corvane
