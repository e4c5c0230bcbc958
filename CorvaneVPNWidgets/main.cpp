// The widget host: shows the chosen status widgets and the VPN control on the desktop until it is
// ended. See HostOptions for its command line.
#include "HostOptions.h"
#include "WidgetHost.h"

#include "Color/AppliedAppearance.h"
#include "Defaults/Defaults.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("CorvaneVPNWidgets"));
    QApplication::setQuitOnLastWindowClosed(true);

    const auto parsed = corvane::HostOptions::parse(app.arguments().mid(1));
    if (!parsed.error.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(parsed.error));
        return 64;
    }
    corvane::platform::Defaults* remembered =
        corvane::platform::Defaults::suite(corvane::HostOptions::suiteName);
    const corvane::HostOptions options = corvane::HostOptions::resolve(parsed, remembered);
    if (remembered)
        options.remember(*remembered);

    // Widgets are dark whatever the desktop's appearance.
    corvane::AppliedAppearance::shared().apply(corvane::ColorScheme::dark);
    corvane::WidgetHost host(options);
    host.start();
    return app.exec();
}
