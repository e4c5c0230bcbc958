#pragma once

#include <QString>
#include <QUrl>

namespace corvane::platform {
class Bundle;
}

namespace corvane::Links {

// The service's web dashboard: the main bundle's "CorvaneVPNDashboardURL" when it makes an address,
// else the built-in one. Read once per process.
QUrl dashboard();
// The service's public web site.
QUrl website();

// The base joined with a path; a leading "/" makes no difference, a trailing "/" is kept.
QUrl dashboard(const QString& path);
QUrl website(const QString& path);

// How dashboard() is made, from any bundle.
QUrl dashboardFrom(const platform::Bundle& bundle);
QUrl builtInDashboard();
QUrl joined(const QUrl& base, const QString& path);

} // namespace corvane::Links
