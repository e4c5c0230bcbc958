#pragma once

#include "Screens/Billing/BillingScreen.h"

#include "Kit/Sheet/Confirm.h"
#include "Kit/Sheet/SheetFrame.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class QComboBox;

namespace corvane {

class AddonRow;
class AppModel;
class BillingModel;
class Card;
class CorvaneVPNButton;
class CountStepper;
class InfoRow;
class PlainButton;
class ReceiptRow;
class SavedCardRow;
class SheetActions;
class Text;
template <typename Row> class KeyedRows;

// The account's billing in one scrolling sheet, following its billing screen: the plan and its
// cancellation, the add-ons, the Teams plan and its seats, the saved cards and the receipts, each
// section made once and its rows kept by what they show.
class BillingSheet : public SheetFrame {
    Q_OBJECT
public:
    BillingSheet(AppModel& model, BillingModel& billing, QWidget* parent = nullptr);
    ~BillingSheet() override;

    BillingScreen* screen() const { return m_screen; }
    SheetActions& actions() const { return m_screen->actions(); }
    qint64 seatsAtRenewal() const { return m_screen->seatsAtRenewal(); }
    bool loaded() const { return m_screen->loaded(); }
    // The confirmation shown now, if any.
    ConfirmSheet* confirmation() const { return m_confirmation; }

    static constexpr QSize kSize{640, 680};

private:
    QWidget* planSection();
    QWidget* addonsSection();
    QWidget* teamsSection();
    QWidget* cardsSection();
    QWidget* receiptsSection();
    void showPlan();
    void showTeams();
    void ask(const BillingQuestion& question, QList<std::function<void()>> answers);
    void saveReceipt(const ReceiptShown& receipt);

    BillingScreen* m_screen;
    QPointer<ConfirmSheet> m_confirmation;

    Card* m_noPlan;
    Text* m_noPlanText;
    Card* m_planCard;
    InfoRow* m_planRow;
    InfoRow* m_dateRow;
    InfoRow* m_thenRow;
    Text* m_then;
    InfoRow* m_paysRow;
    QComboBox* m_renewal;
    Text* m_storeNote;
    QWidget* m_planActions;
    CorvaneVPNButton* m_payEarly;
    CorvaneVPNButton* m_resume;
    CorvaneVPNButton* m_cancel;

    QWidget* m_addonsSection;
    QWidget* m_addonList;
    std::unique_ptr<KeyedRows<AddonRow>> m_addons;

    QWidget* m_teamsSection;
    InfoRow* m_teamsPrice;
    InfoRow* m_teamsDate;
    InfoRow* m_teamsSeats;
    CountStepper* m_seats;
    PlainButton* m_seatsSave;
    QWidget* m_teamsActions;
    CorvaneVPNButton* m_resumeTeams;
    CorvaneVPNButton* m_cancelTeams;

    Text* m_noCards;
    Card* m_cardsCard;
    std::unique_ptr<KeyedRows<SavedCardRow>> m_cards;

    Text* m_noReceipts;
    QWidget* m_receiptsBody;
    std::unique_ptr<KeyedRows<ReceiptRow>> m_receipts;
    Text* m_saved;
    PlainButton* m_more;
};

} // namespace corvane
