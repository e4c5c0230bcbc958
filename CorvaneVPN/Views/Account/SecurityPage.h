#pragma once

#include "Views/Common/AccountComponents.h"

#include "Models/SignIn/SecondFactor.h"

#include <QCoroTask>
#include <QWidget>

#include <functional>
#include <optional>
#include <variant>

class QVBoxLayout;

namespace corvane {

class AppModel;
class PageReads;
class PageSheet;

// The account page about signing in: whether two-factor sign-in is on, the second factors with
// their removal, the recovery codes left and a new set, and where the account is signed in. Every
// change goes through the model and one runner that shows the result line and turns the service's
// demand to confirm it's you into the step-up sheet, after which the action is repeated.
class SecurityPage : public QWidget {
    Q_OBJECT
public:
    // The actions repeated after the person confirms it's them.
    struct Remove {
        MfaFactor factor;
        bool operator==(const Remove&) const = default;
    };
    struct Add {
        bool operator==(const Add&) const = default;
    };
    struct NewCodes {
        bool operator==(const NewCodes&) const = default;
    };
    using Action = std::variant<Remove, Add, NewCodes>;

    explicit SecurityPage(AppModel& model, QWidget* parent = nullptr);

    bool isBusy() const { return m_busy; }
    const std::optional<ActionMessage>& message() const { return m_message; }
    PageSheet* stepUpSheet() const { return m_stepUpSheet; }
    PageSheet* setupSheet() const { return m_setupSheet; }
    PageSheet* codesSheet() const { return m_codesSheet; }

    static constexpr int kSpacing = 16;
    static constexpr int kSectionSpacing = 10;
    static constexpr qreal kRadius = 12;

private:
    void rebuild();
    QWidget* twoFactorCard();
    QWidget* factorsSection();
    QWidget* sessionsSection();
    void askToRemove(const MfaFactor& factor);
    void retry(const Action& action);
    void openSetup();
    void showCodes(QStringList codes);
    void run(std::optional<Action> repeat, std::optional<QString> success,
             std::function<QCoro::Task<>()> action);
    QCoro::Task<> runAction(std::optional<Action> repeat, std::optional<QString> success,
                            std::function<QCoro::Task<>()> action);
    QCoro::Task<> newCodes();

    AppModel& m_model;
    QVBoxLayout* m_column;
    QWidget* m_content = nullptr;
    ActionMessageText* m_messageText;
    PageSheet* m_setupSheet;
    PageSheet* m_stepUpSheet;
    PageSheet* m_codesSheet;
    PageReads* m_reads;
    bool m_busy = false;
    std::optional<ActionMessage> m_message;
};

} // namespace corvane
