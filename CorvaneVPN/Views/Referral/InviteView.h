#pragma once

#include "Screens/Referral/ReferralDecisions.h"

#include <QHash>
#include <QList>
#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace corvane {

class AppModel;
class ClaimInviteCodeCard;
class Clock;
class CorvaneVPNButton;
class ExpandToggle;
class InviteRow;
class NoticeCard;
class PageColumn;
class PageHeader;
class ReferralScreen;
class SectionHeader;
class StatTile;
class Text;

// The invite page: the person's code and link with copy and share, the reward, what was earned,
// the invitations made with the code, and a card to enter a friend's code. Its widgets are made
// once and show what its screen says; an invitation keeps its row while it is listed.
class InviteView : public QWidget {
    Q_OBJECT
public:
    explicit InviteView(AppModel& model, QWidget* parent = nullptr);
    // `clock` times a copy's confirmation.
    InviteView(AppModel& model, Clock& clock, QWidget* parent = nullptr);
    ~InviteView() override;

    ReferralScreen* screen() const { return m_screen; }
    bool loading() const;
    std::optional<ReferralDecisions::Copied> copied() const;
    bool showingAll() const;
    // The page came on screen: the first time, it loads the referral state.
    void appear();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* makeLoading();
    QWidget* makeLoadError();
    QWidget* makeHeld();
    QWidget* makeOffer();
    QWidget* makeCodeCard();
    CorvaneVPNButton* makeCopyButton(ReferralDecisions::Copied kind, QWidget* parent);
    QWidget* makeFigures();
    QWidget* makeHowItWorks();
    QWidget* makeInvites();
    void showState();
    void showReferral();
    void showCopied();
    void showInvites();

    ReferralScreen* m_screen;
    PageColumn* m_page;
    PageHeader* m_header = nullptr;
    QWidget* m_loading = nullptr;
    QWidget* m_loadError = nullptr;
    QWidget* m_held = nullptr;
    QWidget* m_offer = nullptr;
    Text* m_offerText = nullptr;
    Text* m_code = nullptr;
    Text* m_link = nullptr;
    CorvaneVPNButton* m_copyCode = nullptr;
    CorvaneVPNButton* m_copyLink = nullptr;
    QWidget* m_disabled = nullptr;
    QWidget* m_figures = nullptr;
    StatTile* m_earned = nullptr;
    StatTile* m_left = nullptr;
    StatTile* m_pending = nullptr;
    NoticeCard* m_capped = nullptr;
    QWidget* m_howItWorks = nullptr;
    QList<Text*> m_steps;
    QWidget* m_invites = nullptr;
    SectionHeader* m_invitesHeader = nullptr;
    ExpandToggle* m_toggle = nullptr;
    QVBoxLayout* m_inviteRows = nullptr;
    QHash<QString, InviteRow*> m_rowsByID;
    ClaimInviteCodeCard* m_claim;
};

} // namespace corvane
