#pragma once

#include "Notifications/Screen.h"
#include "Protection/ProtectionLink.h"

#include <QString>
#include <QUrl>

#include <optional>
#include <variant>

namespace corvane {

// What an address handed to the application asks for: a protection link (pause, site report) to
// be confirmed on the connect screen, a screen of the main window, or nothing at all.
struct DeepLink {
    struct Ignored {
        bool operator==(const Ignored&) const = default;
    };
    struct Protection {
        ProtectionLink link;
        bool operator==(const Protection&) const = default;
    };
    struct Page {
        Screen screen;
        bool operator==(const Page&) const = default;
    };
    using Action = std::variant<Ignored, Protection, Page>;

    // Only the application's own scheme, compared as written (scheme and host in exact case, so
    // the link's text, not a parsed URL); every other destination (an account page, a web
    // address, an invitation) is not the business of a link handed in from outside.
    static Action action(const QString& link, const QUrl& dashboard);
};

} // namespace corvane
