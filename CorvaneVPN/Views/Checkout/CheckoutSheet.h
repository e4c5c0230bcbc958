#pragma once

#include "Screens/Checkout/CheckoutScreen.h"

#include "Kit/Sheet/SheetFrame.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

class QLabel;

namespace corvane {

class AppModel;
class BillingModel;
class Clock;
class CorvaneVPNButton;
class CorvaneVPNToggle;
class CountStepper;
class InfoRow;
class LoadingIndicator;
class NoticeCard;
class PaymentChoiceRow;
class Sheet;
class SymbolView;
class Text;
class WebView;
template <typename Row> class KeyedRows;

// The sheet in which a person buys something, following its checkout screen: the review, the
// payment and the result are each made once and shown in turn; the partner's page is made when
// the screen has one to show.
class CheckoutSheet : public SheetFrame {
    Q_OBJECT
public:
    CheckoutSheet(AppModel& model, BillingModel& billing, CheckoutOrder order, QWidget* parent = nullptr);
    // The status poll waits on the clock.
    CheckoutSheet(AppModel& model, BillingModel& billing, CheckoutOrder order, Clock& clock,
                  QWidget* parent = nullptr);
    ~CheckoutSheet() override;

    CheckoutScreen* screen() const { return m_screen; }
    // The partner's page while one shows.
    WebView* page() const;

    static constexpr QSize kReviewSize{500, 600};
    static constexpr QSize kPayingSize{560, 720};
    static constexpr int kDoneWidth = 440;

private:
    QWidget* buildReview();
    QWidget* buildPaymentChoice();
    QWidget* buildPaying();
    QWidget* buildDone();
    void showStep();
    void showReview();
    void showPage(const std::optional<QUrl>& page);
    void presentStepUp();

    AppModel& m_model;
    CheckoutScreen* m_screen;
    Sheet* m_stepUpSheet;

    QWidget* m_review;
    NoticeCard* m_paused;
    CountStepper* m_stepper = nullptr;
    InfoRow* m_item;
    InfoRow* m_price;
    QWidget* m_vatDivider;
    Text* m_vat;
    QWidget* m_choice;
    QWidget* m_rowList;
    std::unique_ptr<KeyedRows<PaymentChoiceRow>> m_rows;
    CorvaneVPNToggle* m_save;
    Text* m_error;
    CorvaneVPNButton* m_cancel;
    CorvaneVPNButton* m_pay;

    QWidget* m_paying;
    QWidget* m_charging;
    QWidget* m_pageArea;
    QPointer<WebView> m_web;
    LoadingIndicator* m_pageIndicator;
    std::optional<QUrl> m_shownPage;

    QWidget* m_done;
    SymbolView* m_doneMark;
    QLabel* m_doneTitle;
    Text* m_doneBody;
    CorvaneVPNButton* m_tryAgain;
};

} // namespace corvane
