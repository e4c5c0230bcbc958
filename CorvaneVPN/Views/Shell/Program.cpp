#include "Views/Shell/Program.h"

#include "Views/Common/LiveModel.h"
#include "Views/Shell/AppDelegate.h"
#include "Views/Shell/CorvaneVPNApp.h"
#include "Views/Shell/MainWindow.h"
#include "Views/WebPage/OpensPagesInApp.h"
#include "Views/WebPage/WebEngine.h"

#include "Fonts/RegisterFonts.h"
#include "WebAuthentication/SchemeCallbacks.h"
#include "WebAuthentication/SingleInstance.h"
#include "WebAuthentication/Successor.h"

#include <QApplication>

namespace corvane {

std::unique_ptr<Program> Program::start(const QStringList& arguments) {
    return start(arguments, Settings{});
}

std::unique_ptr<Program> Program::start(const QStringList& arguments, const Settings& settings) {
    QApplication::setApplicationName(QStringLiteral("CorvaneVPN"));
    QApplication::setDesktopFileName(LiveIdentifiers::base);

    // A second start hands its addresses (or just itself) to the running one and ends.
    auto instance = std::make_unique<platform::SingleInstance>(LiveIdentifiers::base);
    const QStringList addresses = platform::SingleInstance::schemeAddresses(arguments);
    instance->ask(platform::Successor::predecessor(arguments));
    // The brand fonts are registered while the bus answers: the composition's first step, and one
    // that leaves nothing outside this process for a second start to undo.
    Corvane::registerSansFonts();
    if (!instance->answer()) {
        if (addresses.isEmpty())
            platform::SingleInstance::handOff(LiveIdentifiers::base, AppDelegate::reopenAddress().toString());
        for (const QString& address : addresses)
            platform::SingleInstance::handOff(LiveIdentifiers::base, address);
        return nullptr;
    }

    std::unique_ptr<Program> program(new Program);
    program->m_instance = std::move(instance);
    useWebEngine();
    program->m_previousOpener = installOpensPagesInApp();
    program->m_app = std::make_unique<CorvaneVPNApp>(
        CorvaneVPNApp::live(settings.extensionProgram, settings.networkManager));
    CorvaneVPNApp& app = *program->m_app;

    auto& callbacks = platform::SchemeCallbacks::instance();
    QObject::connect(&callbacks, &platform::SchemeCallbacks::unclaimed, &app.delegate(),
                     [&app](const QString& address) { app.delegate().openURLs({address}); });
    QObject::connect(program->m_instance.get(), &platform::SingleInstance::opened, &app.delegate(),
                     [&app, &callbacks](const QString& address) {
                         if (QUrl(address) == AppDelegate::reopenAddress())
                             app.delegate().shouldHandleReopen(app.mainWindow().isVisible());
                         else
                             callbacks.deliver(address);
                     });

    app.showMainWindow();
    app.delegate().didFinishLaunching(arguments);
    for (const QString& address : addresses)
        callbacks.deliver(address);
    return program;
}

Program::~Program() {
    // The application goes before the name: a successor waiting for it starts on a quiet desktop.
    m_app.reset();
    setURLOpener(m_previousOpener);
    m_instance.reset();
}

} // namespace corvane
