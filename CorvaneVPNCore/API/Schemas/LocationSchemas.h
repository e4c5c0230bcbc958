/*
 * Holds a location as a plain struct whose jsonFields() ties each member to its JSON key.
 * LocationProbe and LocationResidential are nested by value inside optionals, so both are declared
 * before Location. The aliases at the end name the list and single-item envelopes.
 */
#pragma once

// One exit location of the catalogue, with its probe endpoint and residential offer. Status,
// load and capacity stay free texts here; the location model gives them meaning.

#include "API/Schemas/Envelopes.h"

namespace corvane::Components::Schemas {

struct LocationProbe {
    QString host;
    // Wider than a port number needs, so check the range before narrowing: cast to quint16, 70000
    // would become 4464.
    qint64 port = 0;

    static constexpr auto jsonFields() {
        return fieldList(field("host", &LocationProbe::host), field("port", &LocationProbe::port));
    }
    bool operator==(const LocationProbe&) const = default;
};

struct LocationResidential {
    bool available = false;
    std::optional<QString> isp;

    static constexpr auto jsonFields() {
        return fieldList(field("available", &LocationResidential::available),
                         field("isp", &LocationResidential::isp));
    }
    bool operator==(const LocationResidential&) const = default;
};

struct Location {
    QString capacityState;
    QString city;
    QString code;
    QString country;
    QString countryCode;
    qint64 dedicatedAvailable = 0;
    // An empty optional orders before any value, so a plain ascending sort puts locations without
    // a rank ahead of rank 0.
    std::optional<qint64> distanceRank;
    std::optional<QString> freeCapacityState;
    std::optional<bool> freeServersFallback;
    // Testing the optional itself asks whether a value is present: one holding false still tests
    // true. Use value_or(false) or compare the value.
    std::optional<bool> freeTier;
    QString loadBand;
    std::optional<LocationProbe> probe;
    std::optional<LocationResidential> residential;
    QString status;
    bool supportsDedicated = false;

    static constexpr auto jsonFields() {
        using S = Location;
        return fieldList(
            field("capacityState", &S::capacityState), field("city", &S::city), field("code", &S::code),
            field("country", &S::country), field("countryCode", &S::countryCode),
            field("dedicatedAvailable", &S::dedicatedAvailable), field("distanceRank", &S::distanceRank),
            field("freeCapacityState", &S::freeCapacityState),
            field("freeServersFallback", &S::freeServersFallback), field("freeTier", &S::freeTier),
            field("loadBand", &S::loadBand), field("probe", &S::probe), field("residential", &S::residential),
            field("status", &S::status), field("supportsDedicated", &S::supportsDedicated));
    }
    bool operator==(const Location&) const = default;
};

using DataListLocation = DataList<Location>;
using DataLocation = Data<Location>;

} // namespace corvane::Components::Schemas
