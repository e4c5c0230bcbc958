#pragma once

#include "Views/StepUp/FactorSheetFrame.h"

#include <functional>
#include <memory>

namespace corvane {

class AppModel;
class CorvaneVPNButton;
class StepUpFlow;

// The sheet in which a signed-in person confirms a sensitive change once more: the flow's method
// screen (or the choice of method), its error and a footer with "Choose another method" and
// "Cancel". Every request and rule is the flow's; the sheet shows its state and forwards clicks.
// When the flow confirms, the sheet asks to be closed and then runs `onConfirmed`, once.
class StepUpView : public FactorSheetFrame {
    Q_OBJECT
public:
    // Takes the flow (made for this presentation only).
    StepUpView(StepUpFlow* flow, std::function<void()> onConfirmed, QWidget* parent = nullptr);
    // A fresh flow over the model, with the security-key prompt for passkeys.
    StepUpView(AppModel& model, std::function<void()> onConfirmed, QWidget* parent = nullptr);

    StepUpFlow& flow() const { return *m_flow; }

    static constexpr QSize kSize{480, 480};
    static constexpr int kCardSpacing = 8;
    static constexpr int kButtonHeight = 44;
    static constexpr int kFooterButtonHeight = 40;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildScreen();
    void buildFooter();
    void refreshState();
    void onConfirmedChanged();

    StepUpFlow* m_flow;
    std::function<void()> m_onConfirmed;
    bool m_started = false;
    bool m_reported = false;
};

} // namespace corvane
