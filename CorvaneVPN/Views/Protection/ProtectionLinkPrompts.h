#pragma once

#include <QMessageBox>
#include <QObject>
#include <QPointer>

class QWidget;

namespace corvane {

class ProtectionModel;

// Turns a protection link waiting in the model into its prompt over a window: a pause link asks
// before pausing (or says why it can't), a report link opens the report form as a request to
// unblock the site. Every way of closing a prompt clears the pending link. The main window makes
// one over its content.
class ProtectionLinkPrompts : public QObject {
    Q_OBJECT
public:
    ProtectionLinkPrompts(ProtectionModel& protection, QWidget* window);

    QMessageBox* pauseAlert() const { return m_alert; }
    QWidget* reportSheet() const { return m_report; }

private:
    void follow();
    void showPauseAlert();
    void clearLink();

    ProtectionModel& m_protection;
    QWidget* m_window;
    QPointer<QMessageBox> m_alert;
    QPointer<QWidget> m_report;
};

} // namespace corvane
