/*
 * Installs the running bundle into the applications folder and hands over to the copy there.
 * plan() picks between copying, replacing and just opening what is installed; the copy is built in
 * a hidden sibling folder and then renamed or swapped into place. Desktop registration and the
 * launch follow only when that went through, as a failed install throws MoveError. The background
 * variant does the file work on a worker thread and the rest where it was called. The started copy
 * gets the old path as an argument, which cleanUpAfterMove() needs before it trashes leftover
 * siblings.
 */
#include "Shell/AppMover.h"

#include "Shell/DesktopEntryExec.h"
#include "Shell/DesktopRegistration.h"
#include "Shell/FreedesktopTrash.h"

#include "Bundle/Bundle.h"
#include "Updater/VersionOrder.h"
#include "WebAuthentication/Successor.h"

#include <QCoreApplication>
#include <QCoroFuture>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QPromise>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryDir>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace corvane::AppMover {

namespace {

// canonicalFilePath() is empty for a path that does not exist, such as an applications folder not
// yet created; the cleaned absolute path stands in then, with links unresolved.
QString canonical(const QString& path) {
    const QString resolved = QFileInfo(path).canonicalFilePath();
    return resolved.isEmpty() ? QDir::cleanPath(QFileInfo(path).absoluteFilePath()) : resolved;
}

// Counts the bytes a copy will write, and reports its progress after each file.
class CopyProgress {
public:
    // The total is at least 1, so a bundle of empty files does not divide by zero. The report is
    // held by reference and must outlive this object.
    CopyProgress(qint64 total, const Progress& report)
        : m_total(std::max<qint64>(total, 1)), m_report(report) {}
    void copied(qint64 bytes) {
        // With a total of 250 bytes, 50 copied give 20 percent and a report of 0.2; one more byte
        // still gives 20 and reports nothing. The cap at 100 holds if files grew after they were
        // counted.
        m_done += bytes;
        // At most a hundred reports, whatever the number of files.
        const int percent = int(std::min<qint64>(100, m_done * 100 / m_total));
        if (m_report && percent != m_reported) {
            m_reported = percent;
            m_report(percent / 100.0);
        }
    }

private:
    qint64 m_total;
    qint64 m_done = 0;
    int m_reported = -1;
    const Progress& m_report;
};

// Must count as copyEntry() reports: only files add bytes, while links add none, whether given
// directly or met inside a folder. Otherwise the progress would not end at 100 percent.
qint64 sizeOf(const QString& path) {
    const QFileInfo info(path);
    if (!info.isDir() || info.isSymLink())
        return info.isSymLink() ? 0 : info.size();
    qint64 total = 0;
    QDirIterator it(path, QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        total += it.fileInfo().size();
    }
    return total;
}

// Copies one file, link or folder with its permissions; false at the first failure.
bool copyEntry(const QFileInfo& info, const QString& target, CopyProgress& progress) {
    if (info.isSymLink()) {
        // The link's own text, so that a relative link still points inside the copy.
        std::error_code error;
        const std::filesystem::path text =
            std::filesystem::read_symlink(QFile::encodeName(info.filePath()).toStdString(), error);
        if (!error)
            std::filesystem::create_symlink(text, QFile::encodeName(target).toStdString(), error);
        return !error;
    }
    if (info.isDir())
        return QDir().mkpath(target) && QFile::setPermissions(target, info.permissions());
    if (!QFile::copy(info.filePath(), target) || !QFile::setPermissions(target, info.permissions()))
        return false;
    progress.copied(info.size());
    return true;
}

// Copies a folder tree with its permissions and symbolic links; false at the first failure.
bool copyTree(const QString& from, const QString& to, CopyProgress& progress) {
    if (!copyEntry(QFileInfo(from), to, progress))
        return false;
    // The iterator gives a folder before its contents, so the target folder exists when the files
    // arrive. Links to folders are not entered, and copyEntry() recreates them as links. The
    // Hidden and System filters bring in dot files and dangling links, which would otherwise be
    // missing from the copy.
    QDirIterator it(from, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    const QDir source(from);
    while (it.hasNext()) {
        it.next();
        if (!copyEntry(it.fileInfo(), to + QLatin1Char('/') + source.relativeFilePath(it.filePath()),
                       progress))
            return false;
    }
    return true;
}

// Copies what the bundle's manifest lists, and nothing else; false at the first failure.
bool copyBundle(const QString& from, const QString& to, const Progress& report) {
    const QStringList entries = manifestEntries(from);
    // A manifest that is missing, empty or refused counts as a failure, so an empty folder is not
    // installed as if it were the bundle.
    if (entries.isEmpty())
        return false;
    qint64 total = 0;
    for (const QString& entry : entries)
        total += sizeOf(from + QLatin1Char('/') + entry);
    CopyProgress progress(total, report);
    for (const QString& entry : entries) {
        const QFileInfo info(from + QLatin1Char('/') + entry);
        const QString target = to + QLatin1Char('/') + entry;
        // exists() follows links and is false for a dangling one, which may still be copied; only
        // an entry that is truly absent fails the copy.
        if (!info.exists() && !info.isSymLink())
            return false;
        // An entry such as "lib/plugins/a.so" may come without its folders being listed, so they
        // are made first.
        if (!QDir().mkpath(QFileInfo(target).absolutePath()))
            return false;
        // Only a real folder is walked as a tree. A link to a folder goes to copyEntry(), which
        // keeps it a link.
        if (info.isDir() && !info.isSymLink() ? !copyTree(info.filePath(), target, progress)
                                              : !copyEntry(info, target, progress))
            return false;
    }
    return true;
}

// The hidden sibling a move copies into before it takes the installed copy's place.
QString stagingTemplate(const QString& destination) {
    const QFileInfo info(destination);
    return info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".incoming-XXXXXX");
}

// Matches only names that stagingTemplate() yields for this bundle name (the six characters
// QTemporaryDir puts in place of the X's).
bool isStagingName(const QString& name, const QString& bundleName) {
    // Anchored at both ends: after the prefix ".Name", the rest ".incoming-a1B2c3" matches, but
    // ".incoming-a1B2c" or a longer ending does not. This decides what cleanUpAfterMove() may
    // trash.
    static const QRegularExpression suffix(QStringLiteral("^\\.incoming-[A-Za-z0-9]{6}$"));
    const QString prefix = QLatin1Char('.') + bundleName;
    return name.startsWith(prefix) && suffix.match(name.mid(prefix.size())).hasMatch();
}

// A real folder (not a link to one) that this user owns.
bool isOwnFolder(const QString& path) {
    struct stat status {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 && S_ISDIR(status.st_mode) &&
           status.st_uid == ::getuid();
}

// Swaps two paths in one step where the file system allows it, else with two renames.
bool exchange(const QString& a, const QString& b) {
    const QByteArray first = QFile::encodeName(a), second = QFile::encodeName(b);
    if (::renameat2(AT_FDCWD, first.constData(), AT_FDCWD, second.constData(), RENAME_EXCHANGE) == 0)
        return true;
    // These two codes can mean that the file system or the kernel lacks the exchange, so the
    // renames are tried. Any other error is a real failure that ends here with both paths
    // untouched.
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // The second path is set aside, the first takes its place, and the one set aside moves to the
    // first. Between the first two renames nothing stands at the second path; if the middle one
    // fails, the folder set aside is put back.
    const QByteArray aside = second + ".previous";
    if (std::rename(second.constData(), aside.constData()) != 0)
        return false;
    if (std::rename(first.constData(), second.constData()) != 0) {
        std::rename(aside.constData(), second.constData());
        return false;
    }
    return std::rename(aside.constData(), first.constData()) == 0;
}

} // namespace

// An XDG variable that is set but empty is treated like one that is not set, and both then fall
// back to the usual folders under the home directory. Outside a bundle, the program's own folder
// serves as the bundle path.
Environment Environment::current() {
    Environment environment;
    const platform::Bundle& bundle = platform::Bundle::main();
    environment.bundlePath =
        bundle.bundlePath().isEmpty() ? QCoreApplication::applicationDirPath() : bundle.bundlePath();
    environment.applicationsFolder = QDir::homePath() + QStringLiteral("/Applications");
    environment.dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    if (environment.dataHome.isEmpty())
        environment.dataHome = QDir::homePath() + QStringLiteral("/.local/share");
    environment.configHome = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (environment.configHome.isEmpty())
        environment.configHome = QDir::homePath() + QStringLiteral("/.config");
    environment.programName = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    environment.bundleIdentifier =
        bundle.bundleIdentifier().value_or(QStringLiteral("com.hollin.corvanevpn"));
    environment.launch = [](const QString& program, const QStringList& arguments) {
        return QProcess::startDetached(program, arguments);
    };
    environment.terminate = [] { QCoreApplication::quit(); };
    return environment;
}

QString Environment::installedPath() const {
    return applicationsFolder + QLatin1Char('/') + installedFolderName;
}

QStringList manifestEntries(const QString& bundlePath) {
    QFile file(bundlePath + QLatin1Char('/') + manifestName);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList entries;
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QString entry = QString::fromUtf8(line).trimmed();
        if (entry.isEmpty())
            continue;
        // Only paths inside the bundle: a manifest never makes the move copy from elsewhere.
        if (QDir::isAbsolutePath(entry) || QDir::cleanPath(entry) != entry ||
            entry.startsWith(QLatin1String("..")))
            return {};
        entries.append(entry);
    }
    return entries;
}

Location currentLocation(const Environment& environment) {
    const QString bundle = canonical(environment.bundlePath);
    // The slash at the end keeps a sibling such as "ApplicationsOld" from matching. Any depth
    // below the folder counts as installed, not just installedPath().
    const QString applications = canonical(environment.applicationsFolder) + QLatin1Char('/');
    return bundle.startsWith(applications) ? Location::installed : Location::elsewhere;
}

bool isOutsideApplications() {
    // Worked out once and kept for the life of the process, so a move made later does not change
    // the answer.
    static const bool outside = currentLocation() != Location::installed;
    return outside;
}

bool installedCopyExists(const Environment& environment) {
    // The second test catches a dangling link, for which exists() is false although the name is
    // taken.
    return QFileInfo(environment.installedPath()).exists() ||
           QFileInfo(environment.installedPath()).isSymLink();
}

std::optional<QString> bundleVersion(const QString& bundlePath) {
    return platform::Bundle::fromDirectory(bundlePath).version();
}

// An installed copy without a version is replaced, while a running one without a version gives way
// to it. With both known, only a newer running copy replaces: installed 1.4 and running 1.5 give
// replace, while 1.5 and 1.5 give openInstalled, so nothing is copied.
Plan plan(const Environment& environment) {
    if (!installedCopyExists(environment))
        return Plan::copy;
    const auto installed = bundleVersion(environment.installedPath());
    const auto running = bundleVersion(environment.bundlePath);
    if (!installed)
        return Plan::replace;
    if (!running)
        return Plan::openInstalled;
    return platform::compareVersions(*installed, *running) < 0 ? Plan::replace : Plan::openInstalled;
}

void installIntoApplications(const Environment& environment, const Progress& progress) {
    const QString destination = environment.installedPath();
    const Plan planned = plan(environment);
    if (planned == Plan::openInstalled)
        return;
    if (!QDir().mkpath(environment.applicationsFolder))
        throw MoveError(MoveError::Kind::copyFailed, "the ~/Applications folder could not be created");
    // The copy goes to a hidden sibling first, so that a failed copy never touches the
    // installed one; the sibling is removed unless it ends up in place.
    QTemporaryDir incoming(stagingTemplate(destination));
    // QTemporaryDir makes its folder accessible to the owner alone, so the bundle's own
    // permissions are put on it once the copy is complete.
    if (!incoming.isValid() || !copyBundle(environment.bundlePath, incoming.path(), progress) ||
        !QFile::setPermissions(incoming.path(), QFileInfo(environment.bundlePath).permissions()))
        throw MoveError(MoveError::Kind::copyFailed, "the bundle could not be copied");
    if (planned == Plan::copy) {
        // Nothing stood here when the plan was made. If a folder with contents has appeared since,
        // rename() fails rather than overwrite it.
        if (std::rename(QFile::encodeName(incoming.path()).constData(),
                        QFile::encodeName(destination).constData()) != 0)
            throw MoveError(MoveError::Kind::copyFailed, "the copy could not be moved into place");
        // The folder has left the temporary path, so there is nothing there for the destructor to
        // remove.
        incoming.setAutoRemove(false);
        return;
    }
    if (!exchange(incoming.path(), destination))
        throw MoveError(MoveError::Kind::copyFailed, "the copy could not take the installed one's place");
    // The sibling now holds the old copy. Into the trash with it; if the trash refuses, swap back
    // so that the person keeps the copy they had.
    if (!moveToTrash(incoming.path(), destination, environment.dataHome)) {
        exchange(incoming.path(), destination);
        throw MoveError(MoveError::Kind::trashFailed, "the installed copy could not be moved to the trash");
    }
    incoming.setAutoRemove(false);
}

// The order matters: the desktop entry and the launch both refer to the installed copy, and the
// launch comes last because it ends this process.
void moveToApplications(const Environment& environment) {
    installIntoApplications(environment);
    registerWithDesktop(environment);
    openInstalledCopy(environment);
}

namespace {

// The file work on a thread of its own; its progress comes back to this thread's event loop.
QFuture<void> installOnWorker(const Environment& environment, const Progress& progress) {
    QPromise<void> promise;
    QFuture<void> future = promise.future();
    QPointer<QCoreApplication> app(QCoreApplication::instance());
    // Called on the worker. The queued call posts the fraction to the application's thread, so the
    // caller's progress function does not run on the worker.
    Progress report = [app, progress](double fraction) {
        if (app && progress)
            QMetaObject::invokeMethod(
                app, [progress, fraction] { progress(fraction); }, Qt::QueuedConnection);
    };
    // Only plain values cross: the launch and terminate actions stay on this thread.
    Environment files = environment;
    files.launch = {};
    files.terminate = {};
    promise.start();
    // The thread is detached and may outlast this function, so the promise, the environment and
    // the report are moved into it.
    std::thread([promise = std::move(promise), files = std::move(files),
                 report = std::move(report)]() mutable {
        try {
            installIntoApplications(files, report);
        } catch (...) {
            // An exception leaving a thread's function would end the program. Stored in the
            // promise, it is thrown again where the future is awaited.
            promise.setException(std::current_exception());
        }
        // Needed after a failure too, or the awaiting coroutine would never resume.
        promise.finish();
    }).detach();
    return future;
}

} // namespace

// The environment is taken by value, so it lives in the coroutine's frame across the wait. A
// failed install is thrown at the co_await, and neither the registration nor the launch happens
// then.
QCoro::Task<void> moveToApplicationsInBackground(Environment environment, Progress progress) {
    QFuture<void> installing = installOnWorker(environment, progress);
    co_await installing;
    registerWithDesktop(environment);
    openInstalledCopy(environment);
}

void openInstalledCopy(const Environment& environment) {
    const QString program = QDir(environment.installedPath()).filePath(environment.programName);
    // The flag is followed directly by this bundle's path; cleanUpAfterMove() reads the argument
    // after the flag in the new process.
    const QStringList arguments = QStringList{QLatin1String(movedFromArgument), environment.bundlePath} +
                                  platform::Successor::arguments();
    // Quitting comes only after a successful launch, so a failed one leaves this copy running to
    // show the error.
    if (!environment.launch || !environment.launch(program, arguments))
        throw MoveError(MoveError::Kind::openFailed, "the installed copy could not be started");
    platform::Successor::started();
    if (environment.terminate)
        environment.terminate();
}

void revealInFileManager(const Environment& environment) {
    QProcess::startDetached(QStringLiteral("xdg-open"), {QFileInfo(environment.bundlePath).absolutePath()});
}

// Does its work only in an installed copy that was started with the moved-from flag and a path
// whose bundle carries the same identifier. That path serves as a check alone: the folder it names
// is not touched, only leftover staging folders are.
QStringList cleanUpAfterMove(const QStringList& arguments, const Environment& environment) {
    if (currentLocation(environment) != Location::installed)
        return {};
    const qsizetype flag = arguments.indexOf(QLatin1String(movedFromArgument));
    // Also covers a flag that is the last argument, with no path after it.
    if (flag < 0 || flag + 1 >= arguments.size())
        return {};
    const auto movedFrom = platform::Bundle::fromDirectory(arguments.at(flag + 1)).bundleIdentifier();
    if (!movedFrom || *movedFrom != environment.bundleIdentifier)
        return {};
    const QString bundleName = installedFolderName;

    // Only names are listed here; nothing below the applications folder is followed.
    const QDir applications(environment.applicationsFolder);
    const QStringList names = applications.entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                                     QDir::NoDotAndDotDot | QDir::NoSymLinks);
    QStringList trashed;
    for (const QString& name : names) {
        const QString path = applications.filePath(name);
        if (!isStagingName(name, bundleName) || !isOwnFolder(path))
            continue;
        // A folder the trash refuses is passed over and left out of the result; the others are
        // still tried.
        if (moveToTrash(path, path, environment.dataHome))
            trashed.append(name);
    }
    return trashed;
}

QString desktopEntry(const QString& programPath, const QString& iconName) {
    // "%u" is not a numbered marker, so arg() leaves it for the launcher to fill with the address
    // it opens. Both values go in with a single call, so a "%2" inside the program's path is not
    // replaced by the icon name.
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=CorvaneVPN\n"
                          "Exec=%1 %u\n"
                          "Icon=%2\n"
                          "Terminal=false\n"
                          "Categories=Network;\n"
                          "MimeType=x-scheme-handler/corvanevpn;\n")
        .arg(execArgument(programPath), iconName);
}

// Failures to write the entry end quietly, so a move that has already succeeded still goes on to
// open the installed copy.
void registerWithDesktop(const Environment& environment) {
    const QString installed = environment.installedPath();
    DesktopRegistration::installIcons(installed + QStringLiteral("/Resources/icons"),
                                      environment.dataHome + QStringLiteral("/icons"));
    const QString folder = environment.dataHome + QStringLiteral("/applications");
    if (!QDir().mkpath(folder))
        return;
    const QString id = environment.bundleIdentifier + QStringLiteral(".desktop");
    // Written aside and put in place by commit(), so a launcher does not read half an entry and an
    // earlier one survives a failed write. The default is set only after that, when the file it
    // names exists.
    QSaveFile file(folder + QLatin1Char('/') + id);
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write(desktopEntry(QDir(installed).filePath(environment.programName), desktopIconName).toUtf8());
    if (!file.commit())
        return;
    // GIO and xdg-utils both read the person's default; the index serves launchers that read only it.
    DesktopRegistration::setDefaultApplication(environment.configHome,
                                               QStringLiteral("x-scheme-handler/corvanevpn"), id);
    DesktopRegistration::refreshApplicationsIndex(folder);
}

} // namespace corvane::AppMover
