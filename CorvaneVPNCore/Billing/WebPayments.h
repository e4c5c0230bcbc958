#pragma once

#include "Support/ValueHash.h"

#include <QString>
#include <QUrl>

#include <optional>

namespace corvane {

// Whether the service takes payments on the web now, and where the mobile app is sold.
struct WebPayments {
    bool enabled = false;
    QString notice; // why payments are paused, for the user
    std::optional<QUrl> appStoreURL;
    std::optional<QUrl> googlePlayURL;

    bool operator==(const WebPayments&) const = default;
};

inline size_t qHash(const WebPayments& w, size_t seed = 0) {
    return hashFields(seed, w.enabled, w.notice, w.appStoreURL, w.googlePlayURL);
}

} // namespace corvane
