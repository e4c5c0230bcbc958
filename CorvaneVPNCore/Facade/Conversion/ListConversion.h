#pragma once

// Every converter that a list is made with is declared before the template, so that its lookup
// finds them all.
#include "Facade/Conversion/DedicatedIPConversion.h"
#include "Facade/Conversion/DeviceConversion.h"
#include "Facade/Conversion/LocationConversion.h"
#include "Facade/Conversion/PlanConversion.h"
#include "Facade/Conversion/TeamConversion.h"

#include <QList>

#include <utility>

namespace corvane::convert {

// Each record through its converter, in the service's order.
template <typename Schema> auto toDomainList(const QList<Schema>& records) {
    QList<std::decay_t<decltype(toDomain(std::declval<const Schema&>()))>> converted;
    converted.reserve(records.size());
    for (const Schema& record : records)
        converted.append(toDomain(record));
    return converted;
}

} // namespace corvane::convert
