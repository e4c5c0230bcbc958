#pragma once

#include "Views/WebPage/WebNavigation.h"

#include <QString>
#include <QUrl>

#include <functional>

class QWidget;

// What the program and the web engine module share: the module is the only code that links Qt
// WebEngine, and the program loads it when the first web view is filled. Nothing crosses but Qt
// types and these callbacks, so the module needs none of the program's own code.
namespace corvane::webengine {

// Raised whenever anything below changes shape; the program refuses a module built for another.
inline constexpr int kInterfaceVersion = 3;

// One view to fill. The engine's page goes into the view's layout and lives as long as the view;
// the calls below are made only while it does. Navigations are decided by the program, which
// keeps the view's rules.
struct ViewHost {
    QWidget* view = nullptr;
    QUrl url;
    std::function<WebNavigationDecision(const WebNavigationAction&)> decideNavigation;
    // `userInitiated`: the page asked for the window in answer to the person's click.
    std::function<NewWindowDecision(const QUrl&, bool userInitiated)> decideNewWindow;
    // An address that leaves the view (from a new-window request only), for the desktop.
    std::function<void(const QUrl&)> openOutside;
    std::function<void()> loadStarted;
    std::function<void(bool ok, const QString& reportedTitle, const QUrl& at)> loadFinished;
};

// The module's two entries, resolved by name: the interface version it was built for, and the
// filling of one view.
using VersionEntry = int (*)();
using FillEntry = void (*)(const ViewHost& host);
inline constexpr char kVersionEntry[] = "corvane_web_engine_version";
inline constexpr char kFillEntry[] = "corvane_web_engine_fill";

// The module's file name, beside the program.
inline constexpr char kModuleFileName[] = "corvane-web-engine.so";

} // namespace corvane::webengine
