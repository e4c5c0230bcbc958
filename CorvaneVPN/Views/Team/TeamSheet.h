#pragma once

#include "Kit/Sheet/SheetFrame.h"
#include "Kit/Support/KeyedRows.h"

#include "Models/Teams/Team.h"

#include <QWidget>

#include <optional>

class QComboBox;
class QLineEdit;
class QSpinBox;

namespace corvane {

class AppModel;
class BillingModel;
class Card;
class CorvaneVPNButton;
class MemberRow;
class NoticeCard;
class PlainButton;
class Sheet;
class TeamScreen;
struct TeamQuestion;
class Text;

// The sheet in which a person looks after one of their teams, as its screen decides: who pays and
// the seats used, the invitations, the members with their roles and device limits, the team's
// name and what new members get, and leaving or deleting the team. Made once and updated in
// place; a member's row is made when the member arrives and kept while they stay.
class TeamSheet : public SheetFrame {
    Q_OBJECT
public:
    TeamSheet(AppModel& model, BillingModel& billing, Team team, QWidget* parent = nullptr);

    TeamScreen& screen() const { return *m_screen; }
    Sheet* stepUpSheet() const { return m_stepUpSheet; }

    static constexpr QSize kSize{680, 700};

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* inviteSection();
    QWidget* membersSection();
    QWidget* settingsSection();
    QWidget* exitRow();
    void showMembers();
    void showTyping();
    void ask(const TeamQuestion& question);
    void openStepUp();

    AppModel& m_model;
    TeamScreen* m_screen;
    Sheet* m_stepUpSheet;
    bool m_started = false;

    NoticeCard* m_notice = nullptr;
    NoticeCard* m_seats = nullptr;
    PlainButton* m_addSeats = nullptr;
    QWidget* m_invite = nullptr;
    QLineEdit* m_emails = nullptr;
    QComboBox* m_role = nullptr;
    QSpinBox* m_limit = nullptr;
    CorvaneVPNButton* m_inviteButton = nullptr;
    Card* m_membersCard = nullptr;
    KeyedRows<MemberRow> m_memberRows;
    QWidget* m_placeholder = nullptr;
    Text* m_placeholderText = nullptr;
    QWidget* m_settings = nullptr;
    Card* m_settingsCard = nullptr;
    QLineEdit* m_name = nullptr;
    PlainButton* m_saveName = nullptr;
    QComboBox* m_defaultLimit = nullptr;
    QWidget* m_exit = nullptr;
};

} // namespace corvane
