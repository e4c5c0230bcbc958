/*
 * Waits for the handoff link to resolve, then gives the result to the desktop and returns its
 * answer.
 */
#include "Views/WebPage/OpenInBrowser.h"

#include "Links/WebHandoffLink.h"

#include <QDesktopServices>

namespace corvane {

QCoro::Task<bool> openInBrowser(QUrl url, const AppModel& model) {
    const QUrl resolved = co_await WebHandoffLink::resolve(std::move(url), model);
    co_return QDesktopServices::openUrl(resolved);
}

} // namespace corvane
