#pragma once

#include <QUrl>

namespace corvane::platform {

// Opens an address outside the application, in the person's browser.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // Whether the opener could be started; says nothing about the page itself.
    virtual bool open(const QUrl& url) = 0;
};

// The desktop's own opener (xdg-open), given the address as one argument: no shell is involved.
class DesktopUrlOpener final : public UrlOpener {
public:
    bool open(const QUrl& url) override;
};

} // namespace corvane::platform
