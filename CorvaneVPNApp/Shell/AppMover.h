#pragma once

#include <QString>
#include <QStringList>

#include <QCoroTask>

#include <functional>
#include <optional>
#include <stdexcept>

namespace corvane::AppMover {

// What a move will do with the copy in ~/Applications.
enum class Plan {
    copy,          // no copy there yet
    openInstalled, // the installed copy is as new as this one or newer: just open it
    replace,       // the installed copy is older or unreadable: this one takes its place
};

// Where the running bundle lies. A bundle here never runs from a disk image or a translocated
// copy, so only these two exist.
enum class Location { installed, elsewhere };

// A failed file or launch step; the running copy keeps running and the caller tells the person.
class MoveError : public std::runtime_error {
public:
    enum class Kind { copyFailed, trashFailed, openFailed };
    MoveError(Kind kind, const std::string& what) : std::runtime_error(what), m_kind(kind) {}
    Kind kind() const { return m_kind; }

private:
    Kind m_kind;
};

// The places and actions a move works with; current() describes this process.
struct Environment {
    QString bundlePath;         // the folder holding the program, Info.json and Resources
    QString applicationsFolder; // ~/Applications
    QString dataHome;           // $XDG_DATA_HOME: the desktop entry, its icon and the trash live there
    QString configHome;         // $XDG_CONFIG_HOME: the default handler of links lives there
    QString programName;        // the program's file name inside the bundle
    QString bundleIdentifier;   // names the desktop entry
    std::function<bool(const QString& program, const QStringList& arguments)> launch;
    std::function<void()> terminate;

    static Environment current();
    // "~/Applications/CorvaneVPN", whatever the running bundle's folder is called.
    QString installedPath() const;
};

// The installed copy's folder, named for the program and never for the folder it came from.
inline const QString installedFolderName = QStringLiteral("CorvaneVPN");
// The bundle's list of what it is (one relative path a line), written by the build; a move copies
// exactly these, never the development stand-ins or tests built beside the program.
inline const QString manifestName = QStringLiteral("Bundle.manifest");
// The manifest's entries; empty when it is missing or names a path outside the bundle.
QStringList manifestEntries(const QString& bundlePath);

// Progress of a copy from 0 to 1.
using Progress = std::function<void(double)>;

Location currentLocation(const Environment& environment = Environment::current());
// Computed once per process.
bool isOutsideApplications();
bool installedCopyExists(const Environment& environment = Environment::current());
// "CFBundleVersion" of the Info.json in that bundle folder; absent when unreadable or not text.
std::optional<QString> bundleVersion(const QString& bundlePath);
Plan plan(const Environment& environment = Environment::current());

// Copies or replaces the installed copy as planned, registers it with the desktop, then opens it and
// ends this process. A replaced copy goes to the trash only once the new one is in place; any
// failure leaves the installed copy as it was. Throws MoveError.
void moveToApplications(const Environment& environment = Environment::current());
// The same, with the file work on a worker thread so that the windows keep drawing; `progress`
// is called on this thread. The desktop entry and the start of the installed copy follow here.
QCoro::Task<void> moveToApplicationsInBackground(Environment environment, Progress progress = {});
// The file work of a move alone: copies what the manifest lists, or replaces the installed copy,
// as planned. Touches only files, so it runs on any thread; `progress` is called on that thread.
void installIntoApplications(const Environment& environment, const Progress& progress = {});
// Starts the installed copy (a running one takes over through the single-instance hand-over)
// and ends this process. Throws MoveError when it can't be started.
void openInstalledCopy(const Environment& environment = Environment::current());
// Opens the folder holding the running bundle in the file manager.
void revealInFileManager(const Environment& environment = Environment::current());

// The argument, followed by the moving bundle's path, with which a move starts the installed copy.
inline constexpr const char* movedFromArgument = "--moved-from";

// At the first start of the installed copy after a move: a staging folder that an earlier,
// interrupted move left beside the installed copy goes to the trash. Only hidden folders named
// exactly as a move names its staging, owned by this user and not links, are touched; the
// moved-from bundle never is. Runs only for an installed copy started with "--moved-from" and the
// path of a bundle of this application (its Info.json names the same identifier). Renames only, so launching
// never waits; every failure is silent. Returns the leftovers it moved to the trash.
QStringList cleanUpAfterMove(const QStringList& arguments,
                             const Environment& environment = Environment::current());

// The desktop entry that starts the installed copy and handles "corvanevpn:" links.
QString desktopEntry(const QString& programPath, const QString& iconName);
// Makes the installed copy known to the desktop: writes its desktop entry, makes it the default
// handler of "corvanevpn:" links and installs its icon into the person's icon theme. A convenience
// for the launcher and the link handler: the move stands without it, so failures are silent.
void registerWithDesktop(const Environment& environment);

} // namespace corvane::AppMover
