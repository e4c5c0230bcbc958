/*
 * Redirects what would leave the test: the constructor puts do-nothing programs ahead in PATH and
 * takes over four URL schemes, and the destructor undoes both. Meanwhile a timer looks for open
 * dialogs every 100 ms, which works only while an event loop runs. holdDialogs(true) suspends just
 * the timer's work; links and programs stay redirected.
 */
#include "Sandbox.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QFile>

namespace corvane::test {

namespace {

const char* const schemes[] = {"http", "https", "mailto", "file"};

// What the program may start on the desktop, by name from the search path.
const char* const desktopPrograms[] = {"xdg-open",       "gio",
                                       "kde-open",       "gnome-control-center",
                                       "systemsettings", "nm-connection-editor",
                                       "x-www-browser",  "sensible-browser"};

} // namespace

Sandbox::Sandbox() : m_path(qgetenv("PATH")) {
    for (const char* name : desktopPrograms) {
        QFile program(m_programs.filePath(QString::fromLatin1(name)));
        if (program.open(QIODevice::WriteOnly)) {
            program.write("#!/bin/sh\nexit 0\n");
            program.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
    }
    qputenv("PATH", QFile::encodeName(m_programs.path()) + ':' + m_path);
    for (const char* scheme : schemes)
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "open");

    m_dismisser.setInterval(100);
    connect(&m_dismisser, &QTimer::timeout, this, &Sandbox::dismissDialogs);
    m_dismisser.start();
}

Sandbox::~Sandbox() {
    for (const char* scheme : schemes)
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    qputenv("PATH", m_path);
}

void Sandbox::open(const QUrl& url) {
    m_opened.append(url);
}

void Sandbox::dismissDialogs() {
    if (m_holding)
        return;
    // A dialog gets one tick for the walk to answer it; then it is rejected, also from inside its
    // own event loop.
    QList<QPointer<QDialog>> shown;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QDialog*>(window); dialog && dialog->isVisible())
            shown.append(dialog);
    // Rejecting one dialog may end others in the list, so each pointer is checked again at its
    // turn.
    for (const QPointer<QDialog>& dialog : shown) {
        if (!dialog || !dialog->isVisible())
            continue;
        // Noted at one tick and rejected at the next, a dialog stays up for about 100 to 200 ms.
        if (m_seen.removeAll(dialog) > 0) {
            ++m_dismissed;
            dialog->reject();
        } else {
            m_seen.append(dialog);
        }
    }
    m_seen.removeAll(nullptr);
}

} // namespace corvane::test
