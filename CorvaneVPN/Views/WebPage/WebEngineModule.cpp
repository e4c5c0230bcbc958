/*
 * Loads the web engine from a library at run time and connects views to it. The first fill() runs
 * load() and keeps the entry point it returns; each view then goes either to that entry, with a
 * ViewHost of callbacks, or to showInBrowser. load() checks the user, the file, the library, the
 * interface version and the filling entry in that order, and a failure at one of them yields null.
 */
#include "Views/WebPage/WebEngineModule.h"

#include "Bundle/Bundle.h"
#include "Log/Logger.h"
#include "Views/Common/LiveModel.h"
#include "Views/Common/OpenURL.h"
#include "Views/WebPage/WebView.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>

namespace corvane {

namespace {

const platform::Logger& webLog() {
    static const platform::Logger log(LiveIdentifiers::logSubsystem, QStringLiteral("web"));
    return log;
}

} // namespace

WebEngineModule::WebEngineModule(QString path, uid_t user, QProcessEnvironment environment)
    : m_path(std::move(path)), m_user(user), m_environment(std::move(environment)) {}

// User 1000 gives false at once. User 0 gives true with neither variable set, and false with
// QTWEBENGINE_DISABLE_SANDBOX=1; a value of "0" or an empty one goes on to the flags.
bool engineRefusesToStart(uid_t user, const QProcessEnvironment& environment) {
    if (user != 0)
        return false;
    const QString disabled = environment.value(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"));
    if (!disabled.isEmpty() && disabled != QStringLiteral("0"))
        return false;
    // The flags are compared as whole words, so a longer flag that merely begins with --no-sandbox
    // doesn't count.
    const QStringList flags = environment.value(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"))
                                  .split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return !flags.contains(QStringLiteral("--no-sandbox"));
}

QString WebEngineModule::bundledPath(const platform::Bundle& bundle) {
    return QDir(bundle.bundlePath()).filePath(QString::fromLatin1(webengine::kModuleFileName));
}

void WebEngineModule::fill(WebView& view) {
    if (!m_tried) {
        // Set before the attempt, so a failure is remembered too: later views go to the browser
        // without another load or log entry.
        m_tried = true;
        m_fill = load();
    }
    if (m_fill)
        m_fill(webEngineHost(view));
    else
        view.showInBrowser();
}

webengine::FillEntry WebEngineModule::load() const {
    if (engineRefusesToStart(m_user, m_environment)) {
        webLog().error(QStringLiteral("The web engine doesn't start as root with its sandbox on"));
        return nullptr;
    }
    // Never unloaded: the engine's pages live in the program's windows until it ends.
    if (!QFileInfo::exists(m_path)) {
        webLog().error(QStringLiteral("The web engine module is missing"));
        return nullptr;
    }
    // Destroying a QLibrary doesn't unload its file, so the returned entry stays valid after this
    // local object is gone.
    QLibrary library(m_path);
    if (!library.load()) {
        webLog().error(QStringLiteral("The web engine module didn't load: %1"),
                       {platform::privateValue(library.errorString())});
        return nullptr;
    }
    const auto version = reinterpret_cast<webengine::VersionEntry>(library.resolve(webengine::kVersionEntry));
    if (!version) {
        webLog().error(QStringLiteral("The web engine module has no version entry"));
        return nullptr;
    }
    // Tested before the filling entry is used, because ViewHost crosses the library boundary and
    // both sides must agree on its layout.
    if (const int built = version(); built != webengine::kInterfaceVersion) {
        webLog().error(QStringLiteral("The web engine module was built for interface %1, not %2"),
                       {built, webengine::kInterfaceVersion});
        return nullptr;
    }
    const auto fill = reinterpret_cast<webengine::FillEntry>(library.resolve(webengine::kFillEntry));
    if (!fill)
        webLog().error(QStringLiteral("The web engine module has no filling entry"));
    return fill;
}

// The callbacks hold the view by reference, so they must not be called once it is destroyed.
webengine::ViewHost webEngineHost(WebView& view) {
    return {
        .view = &view,
        .url = view.url(),
        .decideNavigation =
            [&view](const WebNavigationAction& action) { return decideNavigation(action, view.rules()); },
        .decideNewWindow =
            [&view](const QUrl& url, bool userInitiated) {
                return decideNewWindow(url, userInitiated, view.rules());
            },
        .openOutside = [](const QUrl& url) { openURL(url); },
        .loadStarted = [&view] { view.loadStarted(); },
        .loadFinished = [&view](bool ok, const QString& title,
                                const QUrl& at) { view.loadFinished(ok, title, at); },
    };
}

} // namespace corvane
