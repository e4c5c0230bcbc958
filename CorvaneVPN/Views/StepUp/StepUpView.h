#pragma once

#include "Views/StepUp/FactorSheetFrame.h"

#include "Kit/Support/BuiltFrom.h"

#include "Models/SignIn/SecondFactor.h"

#include <functional>
#include <memory>

namespace corvane {

class AppModel;
class CorvaneVPNButton;
class PageReads;
class StepUpFlow;

// The sheet in which a signed-in person confirms a sensitive change once more: the flow's method
// screen (or the choice of method), its error and a footer with "Choose another method" and
// "Cancel". Every request and rule is the flow's; the sheet shows its state and forwards clicks.
// When the flow confirms, the sheet asks to be closed and then runs `onConfirmed`, once. Over the
// application model it follows the account's methods as they load.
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
    // What the screen and the footer were made for; the rest only changes what their controls say.
    struct ScreenShown {
        std::optional<SecondFactorMethod> method;
        std::optional<QString> sentTo;
        QList<SecondFactorMethod> methods;
        bool operator==(const ScreenShown&) const = default;
    };
    struct FooterShown {
        std::optional<SecondFactorMethod> method;
        bool hasChoice = false;
        bool operator==(const FooterShown&) const = default;
    };

    void refresh();
    void buildScreen();
    void buildFooter();
    void refreshState();
    // Does what the person asked for, then redraws at once: the sheet answers under the click.
    void act(const std::function<void()>& action);
    void onConfirmedChanged();

    StepUpFlow* m_flow;
    PageReads* m_reads;
    BuiltFrom<ScreenShown> m_screenFrom;
    BuiltFrom<FooterShown> m_footerFrom;
    std::function<void()> m_onConfirmed;
    bool m_started = false;
    bool m_reported = false;
};

} // namespace corvane
