#include "Views/Shell/AppDelegate.h"
#include "Views/Shell/CorvaneVPNApp.h"
#include "Views/Shell/LiveModel.h"
#include "Views/Shell/MainWindow.h"
#include "Views/WebPage/OpensPagesInApp.h"
#include "Views/WebPage/WebEngine.h"

#include "WebAuthentication/SchemeCallbacks.h"
#include "WebAuthentication/SingleInstance.h"

#include <QApplication>

using namespace corvane;

int main(int argc, char** argv) {
    // The web engine module, loaded with the first page, shares its drawing contexts with the windows:
    // that must be asked for before the application is made.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("CorvaneVPN"));
    QApplication::setDesktopFileName(LiveIdentifiers::base);

    // A second start hands its addresses (or just itself) to the running one and ends.
    platform::SingleInstance instance(LiveIdentifiers::base);
    const QStringList addresses = platform::SingleInstance::schemeAddresses(QApplication::arguments());
    if (!instance.claim()) {
        if (addresses.isEmpty())
            platform::SingleInstance::handOff(LiveIdentifiers::base, AppDelegate::reopenAddress().toString());
        for (const QString& address : addresses)
            platform::SingleInstance::handOff(LiveIdentifiers::base, address);
        return 0;
    }

    useWebEngine();
    installOpensPagesInApp();
    CorvaneVPNApp app(CorvaneVPNApp::live());
    auto& callbacks = platform::SchemeCallbacks::instance();
    QObject::connect(&callbacks, &platform::SchemeCallbacks::unclaimed, &app.delegate(),
                     [&app](const QString& address) { app.delegate().openURLs({address}); });
    QObject::connect(&instance, &platform::SingleInstance::opened, &callbacks, [&](const QString& address) {
        if (QUrl(address) == AppDelegate::reopenAddress())
            app.delegate().shouldHandleReopen(app.mainWindow().isVisible());
        else
            callbacks.deliver(address);
    });

    app.showMainWindow();
    app.delegate().didFinishLaunching(QApplication::arguments());
    for (const QString& address : addresses)
        callbacks.deliver(address);
    return QApplication::exec();
}
