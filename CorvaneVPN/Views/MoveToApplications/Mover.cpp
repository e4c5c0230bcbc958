/*
 * Connects the screens to AppMover through replaceable functions and guards the move with an
 * identity check. moveOrReveal() calls safeMove(), which refuses a foreign copy or hands over to
 * moveToApplications, and turns the outcome into a bool.
 */
#include "Views/MoveToApplications/Mover.h"

#include "Bundle/Bundle.h"

namespace corvane {

// A bundle without an identifier never matches, nor does an empty `identifier`, so two unnamed
// bundles don't count as the same application.
bool bundleIsOurs(const QString& installedPath, const QString& identifier) {
    const auto installed = platform::Bundle::fromDirectory(installedPath).bundleIdentifier();
    return installed.has_value() && !identifier.isEmpty() && *installed == identifier;
}

Mover Mover::live() {
    Mover mover;
    mover.plan = [] { return AppMover::plan(); };
    mover.installedCopyExists = [] { return AppMover::installedCopyExists(); };
    mover.installedCopyIsOurs = [] {
        // Read at each call, so the answer follows the environment of that moment.
        const AppMover::Environment environment = AppMover::Environment::current();
        return bundleIsOurs(environment.installedPath(), environment.bundleIdentifier);
    };
    mover.moveToApplications = [](AppMover::Progress progress) {
        return AppMover::moveToApplicationsInBackground(AppMover::Environment::current(),
                                                        std::move(progress));
    };
    mover.revealInFileManager = [] { AppMover::revealInFileManager(); };
    return mover;
}

// Not a coroutine itself: the check runs during the call, and the refusal is thrown before there
// is a task to await.
QCoro::Task<void> Mover::safeMove(AppMover::Progress progress) const {
    if (installedCopyExists() && !installedCopyIsOurs())
        throw AppMover::MoveError(AppMover::MoveError::Kind::copyFailed,
                                  "the folder in Applications is not this application");
    return moveToApplications(std::move(progress));
}

// Both parameters are taken by value because a coroutine's frame keeps values, while a reference
// could dangle after the first suspension.
QCoro::Task<bool> moveOrReveal(Mover mover, AppMover::Progress progress) {
    bool failed = false;
    try {
        // The call and the await share one try block, so an immediate refusal and a failure during
        // the copy end the same way.
        co_await mover.safeMove(std::move(progress));
    } catch (...) {
        failed = true;
    }
    if (failed)
        mover.revealInFileManager();
    co_return !failed;
}

} // namespace corvane
