// Links opened through the desktop's own openers after the install step: xdg-utils and GIO find
// the handler the install registered, start the installed program, and it hands the link to the
// running one over the session bus.

#include "JourneyFixture.h"

#include "Model/AppModel.h"
#include "Shell/AppMover.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace corvane::test {
namespace {

class DesktopLinkJourney : public Journey {
protected:
    // The desktop's view of this person: their own data and configuration folders, no desktop
    // environment named (the openers' generic paths), a display named for the openers to open links
    // on. No X server answers there: the started program only hands the link over, and one that
    // answers (another test's Xvfb takes the lowest free display) would have it load a GL driver for
    // its shared context, whose unloading at exit LeakSanitizer reports as a leak.
    QProcessEnvironment desktop() const {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name :
             {"XDG_CURRENT_DESKTOP", "XDG_SESSION_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION",
              "GNOME_DESKTOP_SESSION_ID", "MATE_DESKTOP_SESSION_ID", "WAYLAND_DISPLAY", "BROWSER"})
            environment.remove(QString::fromLatin1(name));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), mover.dataHome);
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), mover.configHome);
        environment.insert(QStringLiteral("DISPLAY"), QStringLiteral(":97"));
        // The started program only hands the link over: it never draws.
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        return environment;
    }

    // Runs a desktop tool to its end with the events running; its output on failure.
    QString run(const QString& tool, const QStringList& arguments, int* status = nullptr) {
        const QString path = QStandardPaths::findExecutable(tool);
        if (path.isEmpty())
            return tool + QStringLiteral(" is not installed (scripts/setup installs it)");
        QProcess process;
        process.setProcessEnvironment(desktop());
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(path, arguments);
        const bool ended = until([&] { return process.state() == QProcess::NotRunning; }, 30000);
        if (!ended)
            process.kill();
        if (status)
            *status = ended && process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        return QString::fromUtf8(process.readAll());
    }

    // The install step: the program in ~/Applications/CorvaneVPN, registered with the desktop as
    // the move registers it.
    void install() {
        mover = AppMover::Environment::current();
        mover.applicationsFolder = QDir::homePath() + QStringLiteral("/Applications");
        mover.dataHome = m_home.filePath(QStringLiteral("data"));
        mover.configHome = m_home.filePath(QStringLiteral("config"));
        mover.programName = QStringLiteral("CorvaneVPN");
        mover.bundleIdentifier = QStringLiteral("com.hollin.corvanevpn");
        const QString program = mover.installedPath() + QStringLiteral("/CorvaneVPN");
        QFile::remove(program);
        ASSERT_TRUE(QFile::link(QStringLiteral(CORVANE_PROGRAM), program));
        AppMover::registerWithDesktop(mover);
    }

    AppMover::Environment mover;

private:
    QTemporaryDir m_home;
};

TEST_F(DesktopLinkJourney, XdgOpenAndGioOpenHandALinkToTheRunningProgram) {
    startStandIns();
    startProgram();
    signIn();
    reachConnectPage();
    install();

    const QString entry = mover.dataHome + QStringLiteral("/applications/com.hollin.corvanevpn.desktop");
    int status = -1;
    QString said = run(QStringLiteral("desktop-file-validate"), {entry}, &status);
    EXPECT_EQ(status, 0) << said.toStdString();
    EXPECT_FALSE(said.contains(QLatin1String("error")) || said.contains(QLatin1String("warning")))
        << said.toStdString();

    said = run(QStringLiteral("xdg-open"), {QStringLiteral("corvanevpn://devices")}, &status);
    EXPECT_EQ(status, 0) << said.toStdString();
    EXPECT_TRUE(until([&] { return model().screen() == Screen::devices; }))
        << "xdg-open's link never reached the program: " << said.toStdString();

    said = run(QStringLiteral("gio"), {QStringLiteral("open"), QStringLiteral("corvanevpn://locations")},
               &status);
    EXPECT_EQ(status, 0) << said.toStdString();
    EXPECT_TRUE(until([&] { return model().screen() == Screen::locations; }))
        << "gio open's link never reached the program: " << said.toStdString();
}

} // namespace
} // namespace corvane::test
