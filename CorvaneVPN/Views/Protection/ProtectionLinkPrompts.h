#pragma once

#include "Kit/Sheet/Confirm.h"

#include <QObject>
#include <QPointer>

class QWidget;

namespace corvane {

class AppModel;
class PageReads;
class ProtectionModel;
class Sheet;

// Turns a protection link waiting in the model into its prompt over a window: a pause link asks
// before pausing (or says why it can't), a report link opens the report form as a request to
// unblock the site. Every way of closing a prompt clears the pending link. An open pause alert
// follows the connection: it turns between the question and "Can't pause…" as the reason comes
// and goes. A link arriving opens its prompt at once. The main window makes one over its content.
class ProtectionLinkPrompts : public QObject {
    Q_OBJECT
public:
    ProtectionLinkPrompts(AppModel& model, QWidget* window);

    ConfirmSheet* pauseAlert() const { return m_alert; }
    QWidget* reportSheet() const;

private:
    void follow();
    void showPauseAlert();
    // Redraws an open pause alert when what it says has changed.
    void followPauseReason();
    void clearLink();

    AppModel& m_model;
    ProtectionModel& m_protection;
    QWidget* m_window;
    PageReads* m_reasonReads;
    QPointer<ConfirmSheet> m_alert;
    int m_alertGeneration = 0;
    Sheet* m_report;
};

} // namespace corvane
