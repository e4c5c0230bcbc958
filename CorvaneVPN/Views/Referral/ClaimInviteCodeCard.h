#pragma once

#include <QCoroTask>
#include <QWidget>

#include <optional>

class QLineEdit;

namespace corvane {

class AppModel;
class CorvaneVPNButton;
class Text;

// "Have a friend's code?": a field for the code and a button that claims it, with the outcome
// underneath until the next claim.
class ClaimInviteCodeCard : public QWidget {
    Q_OBJECT
public:
    ClaimInviteCodeCard(AppModel& model, QWidget* parent = nullptr);

    void setReward(const QString& reward);
    void submit();
    bool busy() const { return m_busy; }
    QLineEdit* field() const { return m_field; }

    struct Result {
        QString text;
        bool failed = false;
    };
    const std::optional<Result>& result() const { return m_result; }

private:
    void refresh();
    QCoro::Task<> runClaim(QString code);

    AppModel& m_model;
    bool m_busy = false;
    std::optional<Result> m_result;
    Text* m_explanation;
    QLineEdit* m_field;
    CorvaneVPNButton* m_button;
    Text* m_outcome;
};

} // namespace corvane
