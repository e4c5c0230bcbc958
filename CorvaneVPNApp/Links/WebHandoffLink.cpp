#include "Links/WebHandoffLink.h"

#include "Links/Links.h"
#include "Model/AppModel.h"

#include "Facade/CorvaneVPNAPI.h"

#include <QUrlQuery>

namespace corvane {

bool WebHandoffLink::isSameSite(const QUrl& a, const QUrl& b) {
    // QUrl gives an absent component as empty text and an absent port as -1.
    return a.scheme() == b.scheme() && a.host(QUrl::FullyEncoded) == b.host(QUrl::FullyEncoded) &&
           a.port() == b.port();
}

QUrl WebHandoffLink::addingHandoff(const QString& token, const QUrl& url) {
    if (!url.isValid())
        return url;
    // Items stay in their encoded form so that the others come back exactly as they were.
    QList<QPair<QString, QString>> items;
    if (url.hasQuery())
        for (const auto& item : QUrlQuery(url).queryItems(QUrl::FullyEncoded))
            if (QUrl::fromPercentEncoding(item.first.toUtf8()) != queryName)
                items.append(item);
    items.append({queryName, QString::fromLatin1(QUrl::toPercentEncoding(token))});
    QUrlQuery query;
    query.setQueryItems(items);
    QUrl result = url;
    result.setQuery(query);
    return result.isValid() ? result : url;
}

QCoro::Task<QUrl> WebHandoffLink::resolve(QUrl url, const AppModel& model) {
    return resolve(std::move(url), model, Links::dashboard());
}

QCoro::Task<QUrl> WebHandoffLink::resolve(QUrl url, const AppModel& model, QUrl dashboard) {
    if (!model.user() || !isSameSite(url, dashboard))
        co_return url;
    QString token;
    try {
        token = co_await model.api().startWebHandoff();
    } catch (...) {
        // The page then opens unsigned; the person signs in there.
        co_return url;
    }
    co_return addingHandoff(token, url);
}

} // namespace corvane
