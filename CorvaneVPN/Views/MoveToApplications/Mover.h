#pragma once

#include "Shell/AppMover.h"

#include <functional>

namespace corvane {

// The moves a screen may start, over AppMover; tests give their own. A copy in ~/Applications is
// opened or replaced only when its Info.json names this application: a folder of the same name
// that is someone else's is never started or put in the trash.
struct Mover {
    std::function<AppMover::Plan()> plan;
    std::function<bool()> installedCopyExists;
    // Whether the copy in ~/Applications is this application (same bundle identifier).
    std::function<bool()> installedCopyIsOurs;
    // Copies on a worker, reporting progress here; fails with AppMover::MoveError. On success
    // the installed copy runs and this process ends.
    std::function<QCoro::Task<void>(AppMover::Progress)> moveToApplications;
    std::function<void()> revealInFileManager;

    static Mover live();
    // Refuses a move onto a copy that is not ours (throws at once), then starts the move.
    QCoro::Task<void> safeMove(AppMover::Progress progress = {}) const;
};

// The move a screen's button starts: false when it failed, and then the bundle shows in the file
// manager, where the person can move it by hand. Holds its own copy of the mover, so the screen
// may go meanwhile.
QCoro::Task<bool> moveOrReveal(Mover mover, AppMover::Progress progress = {});

// Whether the bundle in `installedPath` names `identifier` in its Info.json.
bool bundleIsOurs(const QString& installedPath, const QString& identifier);

} // namespace corvane
