#pragma once

#include <QCoroTask>
#include <QString>
#include <QUrl>

namespace corvane {

class AppModel;

// Turns a dashboard address into a signed-in one with a one-time handoff token. Holds no state.
namespace WebHandoffLink {

inline const QString queryName = QStringLiteral("handoff");

// The address with a fresh token when the person is signed in and the address has the dashboard's
// exact origin; otherwise, and on any failure, the address unchanged. A token never leaves the
// dashboard's origin.
QCoro::Task<QUrl> resolve(QUrl url, const AppModel& model);
// The same with the dashboard given, as resolve() takes Links::dashboard().
QCoro::Task<QUrl> resolve(QUrl url, const AppModel& model, QUrl dashboard);

// Same scheme, host (percent-encoded) and port, compared exactly; no default ports.
bool isSameSite(const QUrl& a, const QUrl& b);
// The address with every "handoff" item replaced by one holding the token, at the end of the query.
QUrl addingHandoff(const QString& token, const QUrl& url);

} // namespace WebHandoffLink

} // namespace corvane
