#pragma once

#include "Coding/Json.h"

#include <QJsonObject>

namespace corvane::facadetest {

// A schema record read from the service's JSON, with members added or replaced.
template <typename S> S schema(QJsonObject base, const QJsonObject& changes = {}) {
    for (auto it = changes.begin(); it != changes.end(); ++it)
        base.insert(it.key(), it.value());
    return coding::decodeJson<S>(base);
}

} // namespace corvane::facadetest
