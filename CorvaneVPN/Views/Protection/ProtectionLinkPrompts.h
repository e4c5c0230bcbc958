#pragma once

#include "Kit/Sheet/Confirm.h"

#include "Screens/Protection/ProtectionLinkScreen.h"

#include <QObject>
#include <QPointer>

class QWidget;

namespace corvane {

class AppModel;
class Sheet;

// Turns a protection link waiting in the model into its prompt over a window: a pause link asks
// before pausing (or says why it can't), a report link opens the report form as a request to
// unblock the site. Every way of closing a prompt clears the pending link. An open pause alert
// follows its screen: it turns between the question and "Can't pause…" as the reason comes and
// goes. A link arriving opens its prompt at once. The main window makes one over its content.
class ProtectionLinkPrompts : public QObject {
    Q_OBJECT
public:
    ProtectionLinkPrompts(AppModel& model, QWidget* window);

    ProtectionLinkScreen& screen() const { return *m_screen; }
    ConfirmSheet* pauseAlert() const { return m_alert; }
    QWidget* reportSheet() const;

private:
    void showPausePrompt(const std::optional<ProtectionDecisions::PausePrompt>& prompt);
    void showReport(const std::optional<ProtectionLink::Report>& report);

    ProtectionLinkScreen* m_screen;
    QWidget* m_window;
    QPointer<ConfirmSheet> m_alert;
    std::optional<ProtectionDecisions::PausePrompt> m_asked;
    int m_alertGeneration = 0;
    Sheet* m_report;
    std::optional<ProtectionLink::Report> m_reportShown;
};

} // namespace corvane
