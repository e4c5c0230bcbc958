#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

class QDialog;

namespace corvane::test {

// Keeps a walk through the program inside the test: links are only noted, the desktop's programs
// it could start (browser, settings, file manager) are stand-ins that do nothing, and a dialog
// that stays up is dismissed as a person who says no would.
class Sandbox : public QObject {
    Q_OBJECT
public:
    Sandbox();
    ~Sandbox() override;

    // While held, dialogs stay up (a scripted step answers them itself).
    void holdDialogs(bool hold) { m_holding = hold; }
    const QList<QUrl>& opened() const { return m_opened; }
    int dismissed() const { return m_dismissed; }

public Q_SLOTS:
    void open(const QUrl& url);

private:
    void dismissDialogs();

    QTemporaryDir m_programs;
    QByteArray m_path;
    QTimer m_dismisser;
    QList<QPointer<QDialog>> m_seen;
    QList<QUrl> m_opened;
    int m_dismissed = 0;
    bool m_holding = false;
};

} // namespace corvane::test
