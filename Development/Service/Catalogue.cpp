// What the service sells and where: about forty locations, the three plans and the add-ons.

#include "AccountState.h"

#include "Facade/Keys/Curve25519.h"

#include <array>

namespace corvane::development {

namespace {

// Plain character pointers to string literals, which let the table below be a compile-time
// constant; the QStrings are made while seeding.
struct Place {
    const char* countryCode;
    const char* country;
    const char* city;
};

// The order of the rows matters. A row's position gives its distance rank, its exit address and
// whether it starts on demand, and each row uses up three draws from the seeded generator, so a
// row put in the middle changes every location after it. The size is written out: 41 with 40 rows
// would compile and leave a last place with null strings.
constexpr std::array<Place, 40> places{{
    {"NG", "Nigeria", "Lagos"},
    {"NG", "Nigeria", "Abuja"},
    {"GH", "Ghana", "Accra"},
    {"KE", "Kenya", "Nairobi"},
    {"ZA", "South Africa", "Johannesburg"},
    {"ZA", "South Africa", "Cape Town"},
    {"EG", "Egypt", "Cairo"},
    {"MA", "Morocco", "Casablanca"},
    {"GB", "United Kingdom", "London"},
    {"GB", "United Kingdom", "Manchester"},
    {"IE", "Ireland", "Dublin"},
    {"FR", "France", "Paris"},
    {"DE", "Germany", "Frankfurt"},
    {"DE", "Germany", "Berlin"},
    {"NL", "Netherlands", "Amsterdam"},
    {"BE", "Belgium", "Brussels"},
    {"ES", "Spain", "Madrid"},
    {"PT", "Portugal", "Lisbon"},
    {"IT", "Italy", "Milan"},
    {"CH", "Switzerland", "Zurich"},
    {"SE", "Sweden", "Stockholm"},
    {"NO", "Norway", "Oslo"},
    {"DK", "Denmark", "Copenhagen"},
    {"FI", "Finland", "Helsinki"},
    {"PL", "Poland", "Warsaw"},
    {"AT", "Austria", "Vienna"},
    {"US", "United States", "New York"},
    {"US", "United States", "Los Angeles"},
    {"US", "United States", "Chicago"},
    {"US", "United States", "Miami"},
    {"CA", "Canada", "Toronto"},
    {"BR", "Brazil", "Sao Paulo"},
    {"MX", "Mexico", "Mexico City"},
    {"AE", "United Arab Emirates", "Dubai"},
    {"IN", "India", "Mumbai"},
    {"SG", "Singapore", "Singapore"},
    {"JP", "Japan", "Tokyo"},
    {"KR", "South Korea", "Seoul"},
    {"AU", "Australia", "Sydney"},
    {"HK", "Hong Kong", "Hong Kong"},
}};

// "ng-lagos", "us-new-york".
QString locationCode(const Place& place) {
    QString city = QString::fromUtf8(place.city).toLower();
    // Every space is replaced, so "Los Angeles" in "US" becomes "us-los-angeles".
    city.replace(QLatin1Char(' '), QLatin1Char('-'));
    return QString::fromLatin1(place.countryCode).toLower() + QLatin1Char('-') + city;
}

// Leaves perMemberMinor unset; seedPlans fills it in afterwards for the Teams plan.
Schemas::Price price(Schemas::Price::PlanCodePayload plan, Schemas::Price::CurrencyPayload currency,
                     Schemas::Price::IntervalPayload interval, qint64 amountMinor, const QString& id) {
    Schemas::Price p;
    p.amountMinor = amountMinor;
    p.currency = currency;
    p.id = id;
    p.interval = interval;
    p.planCode = plan;
    return p;
}

void seedLocations(AccountState& state) {
    static const QStringList loads{QStringLiteral("low"), QStringLiteral("medium"), QStringLiteral("high")};
    // Counts from 1 and goes up in the middle of the loop body, so the lines above and below that
    // step see different values.
    qint64 rank = 1;
    for (const Place& place : places) {
        ServedLocation served;
        // A reference into `served`, so the lines below fill in the record that is appended at the
        // end of the loop body.
        Schemas::Location& l = served.location;
        l.code = locationCode(place);
        l.city = QString::fromUtf8(place.city);
        l.country = QString::fromUtf8(place.country);
        l.countryCode = QString::fromLatin1(place.countryCode);
        l.status = QStringLiteral("online");
        // The first of three draws, giving an index from 0 to 2. Load, dedicated addresses and
        // delay are drawn in this order for each place, and a change to the order or number of
        // draws gives other values for the same seed.
        l.loadBand = loads[int(state.random.bounded(3))];
        // A few locations start their servers on demand, as idle ones do.
        l.capacityState = rank % 9 == 0 ? QStringLiteral("on_demand") : QStringLiteral("ready");
        // Ranks 9, 18, 27 and 36 were marked on demand just above: London, Lisbon, New York and
        // Singapore. From here on `rank` is one ahead of this location's own.
        l.distanceRank = rank++;
        l.freeTier = l.countryCode == QLatin1String("NG") || l.countryCode == QLatin1String("GB") ||
                     l.countryCode == QLatin1String("US");
        l.supportsDedicated = true;
        // The upper bound is excluded, so this is 1 to 19.
        l.dedicatedAvailable = qint64(state.random.bounded(1, 20));
        l.residential = Schemas::LocationResidential{l.countryCode == QLatin1String("US") ||
                                                         l.countryCode == QLatin1String("GB"),
                                                     QStringLiteral("Example Broadband")};
        // Between 5 and 124 milliseconds.
        served.probeDelay = std::chrono::milliseconds(5 + state.random.bounded(120));
        // Only the public half is kept, since the private key is a temporary that ends with this
        // statement. The key is not drawn from state.random.
        served.serverPublicKey =
            QString::fromLatin1(Curve25519PrivateKey::generate().publicKey().rawRepresentation().toBase64());
        // Uses the rank after its increment: Lagos has rank 1 and ends in .2, Hong Kong has rank
        // 40 and ends in .41. Past 254 places this would no longer form a valid address.
        served.exitIp = QStringLiteral("198.51.100.%1").arg(rank);
        state.locations.append(served);
    }
}

void seedPlans(AccountState& state) {
    using PlanCode = Schemas::Plan::CodePayload;
    using PriceCode = Schemas::Price::PlanCodePayload;
    using Currency = Schemas::Price::CurrencyPayload;
    using Interval = Schemas::Price::IntervalPayload;
    // Carries the plan's code twice because Plan and Price each declare their own enumeration.
    // Amounts are in minor units, so 699 is 6.99 dollars.
    struct PlanRow {
        PlanCode code;
        PriceCode priceCode;
        const char* name;
        const char* tagline;
        qint64 devices;
        qint64 usdMonth;
        qint64 ngnMonth;
        bool dedicated;
    };
    const PlanRow rows[] = {
        {PlanCode::standard, PriceCode::standard, "Standard", "Private browsing on five devices", 5, 699,
         450000, false},
        {PlanCode::plus, PriceCode::plus, "Plus", "A dedicated IP and ten devices", 10, 1299, 850000, true},
        {PlanCode::teams, PriceCode::teams, "Teams", "One bill for your whole team", 5, 999, 650000, true},
    };
    for (const PlanRow& row : rows) {
        Schemas::Plan plan;
        plan.autoRenews = true;
        plan.code = row.code;
        plan.deviceLimit = row.devices;
        plan.features = {QStringLiteral("All locations"), QStringLiteral("Phishing protection")};
        plan.includesAdFilter = true;
        plan.includesDedicatedIp = row.dedicated;
        plan.name = QString::fromLatin1(row.name);
        plan.tagline = QString::fromLatin1(row.tagline);
        // Teams starts without a trial; the other two plans get a week.
        plan.trialDays = row.code == PlanCode::teams ? 0 : 7;
        // Price ids take the form "plus_usd_year". settle() in the billing handlers builds a
        // subscription's priceId from plan, currency and interval in the same form, so change both
        // together.
        const QString stem = QString::fromLatin1(row.name).toLower();
        // A year costs ten months: Standard at 699 a month is 6990 a year.
        plan.prices = {
            price(row.priceCode, Currency::usd, Interval::month, row.usdMonth,
                  stem + QStringLiteral("_usd_month")),
            price(row.priceCode, Currency::usd, Interval::year, row.usdMonth * 10,
                  stem + QStringLiteral("_usd_year")),
            price(row.priceCode, Currency::ngn, Interval::month, row.ngnMonth,
                  stem + QStringLiteral("_ngn_month")),
            price(row.priceCode, Currency::ngn, Interval::year, row.ngnMonth * 10,
                  stem + QStringLiteral("_ngn_year")),
        };
        if (row.code == PlanCode::teams)
            for (Schemas::Price& p : plan.prices)
                p.perMemberMinor = p.amountMinor;
        state.plans.append(plan);
    }
}

void seedAddons(AccountState& state) {
    using Code = Schemas::AddonPrice::CodePayload;
    using On = Schemas::AddonPrice::AvailableOnPayloadPayload;
    struct AddonRow {
        Code code;
        const char* name;
        const char* description;
        qint64 usdMonth;
        // Empty for add-ons that are not sold by a measured amount; addonUnits then gives its
        // caller's fallback.
        std::optional<qint64> units;
    };
    // The units 5 and 10 equal the fallbacks that addonDevices and addResidentialData pass, so
    // those results stay the same if a row is taken out.
    const AddonRow rows[] = {
        {Code::extraIp, "Extra dedicated IP", "Another address of your own", 499, std::nullopt},
        {Code::extraDevices, "Five more devices", "Room for five more devices", 199, 5},
        {Code::residentialIp, "Residential IP", "An address on a home broadband line", 1499, std::nullopt},
        {Code::residentialGb, "Residential data", "Ten more gigabytes on residential IPs", 500, 10},
    };
    for (const AddonRow& row : rows) {
        Schemas::AddonPrice addon;
        addon.amountMinor = row.usdMonth;
        addon.availableOn = {On::standard, On::plus, On::teams};
        addon.code = row.code;
        addon.currency = Schemas::AddonPrice::CurrencyPayload::usd;
        addon.description = QString::fromLatin1(row.description);
        addon.interval = Schemas::AddonPrice::IntervalPayload::month;
        addon.name = QString::fromLatin1(row.name);
        addon.units = row.units;
        state.addons.append(addon);
    }
}

} // namespace

// Each step appends to its list, so a second call on the same state would double the catalogue.
// None of the three reads what another wrote.
void seedCatalogue(AccountState& state) {
    seedLocations(state);
    seedPlans(state);
    seedAddons(state);
}

} // namespace corvane::development
