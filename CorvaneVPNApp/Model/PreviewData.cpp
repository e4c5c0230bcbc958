/*
 * Supplies a fixed, self-consistent account for previews and assembles a model from it. Most
 * samples are function-local statics, built on first use and shared afterwards, which lets one
 * sample draw on another whatever their order here. Ids, codes, counts and addresses are repeated
 * between samples, so a change to one usually needs the same change elsewhere. Times derive from
 * now(), which settles at its first call. AppModel::preview() puts the samples into a model backed
 * by in-memory secrets, a simulated driver and its own settings suite.
 */
#include "Model/PreviewData.h"

#include "Model/AppModel.h"
#include "Preferences/Preferences.h"
#include "Tunnel/SimulatedDriver.h"

#include "Defaults/Defaults.h"
#include "Facade/CorvaneVPNAPI.h"
#include "Facade/ServerScope.h"
#include "Facade/Session/SessionStore.h"
#include "Secrets/InMemorySecretStore.h"

#include <QUuid>

#include <optional>

namespace corvane::PreviewData {

namespace {

constexpr qint64 gibibyte = 1'073'741'824;
// Links the London place to its dedicated addresses, the connected devices, the exit check and the
// target. AppModel::preview() repeats the text as a literal for the favourite, so change both
// together.
constexpr auto londonCode = "gb-lon-paid";
constexpr auto germanCode = "de-fsn";

// Counts back from the settled now(), so ages stay the same distance apart however late a sample
// is built.
QDateTime ago(qint64 seconds) {
    return now().addSecs(-seconds);
}

constexpr qint64 hour = 3600;
constexpr qint64 day = 24 * hour;

Location location(const char* code, const char* city, const char* country, const char* countryCode,
                  Location::Load load, Location::Capacity capacity, bool dedicated, bool probed,
                  qint64 rank) {
    Location place;
    place.code = QString::fromLatin1(code);
    place.city = QString::fromLatin1(city);
    place.country = QString::fromLatin1(country);
    place.countryCode = QString::fromLatin1(countryCode);
    place.load = load;
    place.capacity = capacity;
    place.supportsDedicated = dedicated;
    if (probed)
        place.probe = LocationProbe{QStringLiteral("192.0.2.%1").arg(rank * 10 + place.code.size()), 51900};
    place.distanceRank = rank;
    return place;
}

HealthCheck check(const char* id, const char* target, HealthCheck::Kind kind,
                  HealthCheck::Result result = HealthCheck::Result::pass) {
    return HealthCheck{QString::fromLatin1(id), QString::fromLatin1(target), kind, result, QString(), now()};
}

DedicatedIP::Member member(const TeamMember& teamMember) {
    return {teamMember.id, teamMember.name, teamMember.email};
}

// The warning flag drives both the score and the checks, so an address with a score of 80 also has
// one check that warns. The personal flag chooses between the user and the team as owner.
DedicatedIP ip(const char* id, const char* address, const char* locationCode, bool personal, bool warning) {
    DedicatedIP ip;
    ip.id = QString::fromLatin1(id);
    ip.address = QString::fromLatin1(address);
    ip.locationCode = QString::fromLatin1(locationCode);
    ip.status = DedicatedIP::Status::active;
    ip.healthScore = warning ? 80 : 100;
    ip.lastCheckedAt = ago(6 * hour);
    ip.checks = checks(warning);
    ip.canManage = true;
    if (personal) {
        ip.owner = DedicatedIP::Owner::user(user().id, user().name);
    } else {
        ip.owner = DedicatedIP::Owner::team(team().id, team().name);
        // mid(1, 2) skips the owner at index 0 and takes the next two, m2 and m3, so m4 belongs to
        // the team without being a member of the address.
        for (const TeamMember& teamMember : teamMembers().mid(1, 2))
            ip.members.append(member(teamMember));
    }
    return ip;
}

Device device(const char* id, const char* name, DevicePlatform platform, Device::State state,
              std::optional<DeviceProtection> protection, const char* version, qint64 ageDays) {
    Device device;
    device.id = QString::fromLatin1(id);
    device.name = QString::fromLatin1(name);
    device.platform = platform;
    device.appVersion = QString::fromLatin1(version);
    device.state = state;
    // Only a connected device gets a handshake, 90 seconds old, and a last location; an idle one
    // keeps the defaults for both.
    if (state == Device::State::connected) {
        device.lastHandshakeAt = ago(90);
        device.lastLocationCode = QString::fromLatin1(londonCode);
    }
    device.createdAt = ago(ageDays * day);
    device.protection = std::move(protection);
    return device;
}

} // namespace

namespace {

// A static inside a function is ready at its first use, so fixNow() can be called early without
// depending on the order in which globals are initialised.
std::optional<QDateTime>& fixedMoment() {
    static std::optional<QDateTime> value;
    return value;
}

} // namespace

// The first call decides the moment for the rest of the process: the fixed one if set, otherwise
// the clock. Relative times in samples therefore agree with each other.
const QDateTime& now() {
    static const QDateTime value = fixedMoment().value_or(QDateTime::currentDateTime());
    return value;
}

// Call this before anything reads now(), including samples such as devices() or sessions() that
// read it while being built. Later calls store a moment that now() no longer looks at.
void fixNow(const QDateTime& moment) {
    fixedMoment() = moment;
}

const User& user() {
    static const User value{
        .id = QStringLiteral("u-7f3a"),
        .email = QStringLiteral("mira.holt@example.com"),
        .name = QStringLiteral("Mira Holt"),
        .mfaEnabled = true,
        .createdAt = QDateTime(QDate(2026, 7, 1), QTime(0, 0)),
    };
    return value;
}

const QList<Location>& locations() {
    using Load = Location::Load;
    using Capacity = Location::Capacity;
    // Mixes ready and on-demand places, with and without a probe, so that a preview has both
    // cases. The two codes held as constants must stay in this list because dedicated addresses
    // refer to them.
    static const QList<Location> value{
        location(londonCode, "London", "United Kingdom", "GB", Load::low, Capacity::ready, true, true, 1),
        location(germanCode, "Falkenstein", "Germany", "DE", Load::medium, Capacity::ready, true, true, 2),
        location("fi-hel", "Helsinki", "Finland", "FI", Load::low, Capacity::onDemand, true, false, 1),
        location("us-va", "Virginia", "United States", "US", Load::medium, Capacity::ready, true, true, 1),
        location("us-nyc", "New York", "United States", "US", Load::low, Capacity::onDemand, false, false, 4),
    };
    return value;
}

// Builds a new list on each call because the content depends on the flag: c4 alone changes from
// pass to warn.
QList<HealthCheck> checks(bool warning) {
    using Kind = HealthCheck::Kind;
    return {
        check("c1", "Maps", Kind::geolocation),
        check("c2", "Weather", Kind::geolocation),
        check("c3", "Video", Kind::geolocation),
        check("c4", "Northbank", Kind::bank, warning ? HealthCheck::Result::warn : HealthCheck::Result::pass),
        check("c5", "Harbour Bank", Kind::bank),
        check("c6", "PayFlow", Kind::fintech),
        check("c7", "Coinmint", Kind::fintech),
    };
}

const QList<DedicatedIP>& dedicatedIPs() {
    // d1 and d5 belong to the user and d2 to d4 to the team; d4 is the only one with a warning.
    // Other samples refer to d1 and d2 by id, so those ids must remain.
    static const QList<DedicatedIP> value{
        ip("d1", "203.0.113.24", londonCode, true, false),
        ip("d2", "203.0.113.37", londonCode, false, false),
        ip("d3", "203.0.113.52", londonCode, false, false),
        ip("d4", "198.51.100.14", germanCode, false, true),
        ip("d5", "198.51.100.29", germanCode, true, false),
    };
    return value;
}

const DeviceProtection& deviceProtection() {
    static const DeviceProtection value(true, PhishingProtection::standard, PhishingProtection::standard);
    return value;
}

const AppliedProtection& appliedProtection() {
    static const AppliedProtection value{.adFilter = true,
                                         .phishingProtection = PhishingProtection::standard};
    return value;
}

const DeviceList& devices() {
    using State = Device::State;
    static const DeviceList value{
        {
            [] {
                // Built in a lambda because device() has no parameter for the dedicated address
                // flag, which has to be set afterwards.
                Device laptop = device("mac-1", "Mira's laptop", DevicePlatform::linux, State::connected,
                                       deviceProtection(), "1.0.0", 120);
                laptop.usesDedicatedIP = true;
                return laptop;
            }(),
            device("ios-1", "Mira's phone", DevicePlatform::ios, State::connected, deviceProtection(),
                   "1.0.0", 90),
            device("win-1", "Studio PC", DevicePlatform::windows, State::idle, std::nullopt, "1.0.0", 60),
            device("and-1", "Pixel", DevicePlatform::android, State::idle, std::nullopt, "0.9.8", 30),
        },
        4,
        5,
    };
    return value;
}

const MfaOverview& mfa() {
    static const MfaOverview value{
        .enabled = true,
        .factors =
            {
                MfaFactor{QStringLiteral("f1"), MfaFactor::Kind::passkey, QStringLiteral("Security key"),
                          now()},
                MfaFactor{QStringLiteral("f2"), MfaFactor::Kind::totp, QStringLiteral("Authenticator"),
                          QDateTime(QDate(2026, 7, 28), QTime(0, 0))},
            },
        .recoveryCodesRemaining = 8,
    };
    return value;
}

const Referral& referral() {
    // The totals follow from the invites: three entries make invited 3, the one still pending
    // makes pending 1, and two grants of one gibibyte make earnedBytes 2 * gibibyte. The third
    // invite has no name, which covers that case too.
    static const Referral value{
        .enabled = true,
        .code = QStringLiteral("MIRA42"),
        .link = QUrl(QStringLiteral("https://corvanevpn.com/r/MIRA42")),
        .rewardBytes = gibibyte,
        .invited = 3,
        .pending = 1,
        .earnedBytes = 2 * gibibyte,
        .balanceBytes = gibibyte,
        .cap = 10,
        .invites =
            {
                ReferralInvite{QStringLiteral("r1"), QStringLiteral("Jonas"), ReferralInvite::Status::pending,
                               0, ago(2 * day)},
                ReferralInvite{QStringLiteral("r2"), QStringLiteral("Priya"), ReferralInvite::Status::granted,
                               gibibyte, ago(5 * day)},
                ReferralInvite{QStringLiteral("r3"), std::nullopt, ReferralInvite::Status::granted, gibibyte,
                               ago(13 * day)},
            },
    };
    return value;
}

const Team& team() {
    // memberCount has to equal the number of entries in teamMembers(), which is 4.
    static const Team value{
        .id = QStringLiteral("t1"),
        .name = QStringLiteral("Holt Studio"),
        .role = Team::Role::owner,
        .memberCount = 4,
        .planActive = true,
        .minPhishingProtection = PhishingProtection::off,
        .allowPhishingPause = true,
    };
    return value;
}

const QList<TeamMember>& teamMembers() {
    // The first entry takes its name and email from user(), so the signed-in person appears as the
    // team's owner. Keep it first, because ip() skips index 0 when it picks members.
    static const QList<TeamMember> value{
        TeamMember{QStringLiteral("m1"), user().name, user().email, Team::Role::owner, false},
        TeamMember{QStringLiteral("m2"), QStringLiteral("Ravi Patel"), QStringLiteral("ravi@example.com"),
                   Team::Role::member, false},
        TeamMember{QStringLiteral("m3"), QStringLiteral("Lena Fischer"), QStringLiteral("lena@example.com"),
                   Team::Role::member, false},
        TeamMember{QStringLiteral("m4"), QStringLiteral("Tomás Reyes"), QStringLiteral("tomas@example.com"),
                   Team::Role::member, false},
    };
    return value;
}

const QList<SignedInSession>& sessions() {
    static const QList<SignedInSession> value = [] {
        QList<SignedInSession> list;
        // Gives s0 to s3, with the last flag true for s0 alone.
        for (int index = 0; index < 4; ++index)
            list.append({QStringLiteral("s%1").arg(index), QStringLiteral("Session %1").arg(index), true,
                         index == 0, now()});
        return list;
    }();
    return value;
}

const Access& access() {
    // The 4 of 5 devices here repeat the numbers at the end of devices(); change them together.
    static const Access value{
        .active = true,
        .source = Access::Source::personalPlan,
        .planName = QStringLiteral("Plus"),
        .deviceLimit = 5,
        .devicesUsed = 4,
    };
    return value;
}

const ExitIP& exitCheck() {
    // The address and location are those of d1, the target, so the check agrees with the
    // connection that the preview shows.
    static const ExitIP value{
        .ip = QStringLiteral("203.0.113.24"),
        .countryCode = QStringLiteral("GB"),
        .city = QStringLiteral("London"),
        .locationCode = QString::fromLatin1(londonCode),
        .isProtected = true,
    };
    return value;
}

const ConnectTarget& target() {
    static const ConnectTarget value =
        ConnectTarget::dedicatedIP(QStringLiteral("d1"), QString::fromLatin1(londonCode));
    return value;
}

const QList<TrustedNetwork>& trustedNetworks() {
    // The first network has an access point and a date; the second leaves its list and both
    // optional values empty, for a network known by name alone.
    static const QList<TrustedNetwork> value{
        TrustedNetwork{
            QStringLiteral("Holt Home"), {QStringLiteral("a4:2b:b0:11:22:33")}, true, ago(40 * day)},
        TrustedNetwork{QStringLiteral("Studio"), {}, std::nullopt, std::nullopt},
    };
    return value;
}

} // namespace corvane::PreviewData

namespace corvane {

// Builds the services first, then the model, then fills it through the same setters that normal
// state changes use, so derived values such as the location views follow as usual. The device id
// is copied into the secret store at the start and moved into the model later; that order matters,
// since the string is spent after the move.
std::unique_ptr<AppModel> AppModel::preview(ConnectionState state, Phase phase, QString deviceID,
                                            AppPlatform platform) {
    namespace P = PreviewData;
    auto secrets =
        std::make_shared<InMemorySecretStore>(QHash<Secret, QString>{{Secret::deviceID, deviceID}});

    // A fresh suite every time: a preview never starts from, or touches, real settings.
    platform::Defaults* suite = platform::Defaults::suite(QStringLiteral("corvanevpn.preview.") +
                                                          QUuid::createUuid().toString(QUuid::WithoutBraces));
    auto* preferences = new Preferences(suite, ServerScope::current());
    // The pinned ids name entries of dedicatedIPs(), and the settings are written before the model
    // is constructed, so it starts with them in place.
    preferences->setPinnedDedicatedIPs({QStringLiteral("d1"), QStringLiteral("d2")});
    preferences->setFavouriteLocations({QStringLiteral("gb-lon-paid")});
    preferences->setTrustedNetworkList(P::trustedNetworks());

    // A name under the top-level domain reserved for names that never resolve.
    auto session = std::make_shared<SessionStore>(secrets, [] { return QDateTime::currentDateTimeUtc(); });
    auto api =
        std::make_shared<CorvaneVPNAPI>(QUrl(QStringLiteral("https://api.corvanevpn.invalid/v1")), session);
    // The driver gets the same suite as the preferences, so both work on one set of throwaway
    // settings.
    auto driver = std::make_shared<SimulatedDriver>(suite);

    auto model = std::make_unique<AppModel>(api, secrets, driver, preferences, std::move(platform));
    // Makes the model the Qt parent, so the preferences are deleted along with it and the caller
    // has only the model to keep.
    preferences->setParent(model.get());

    if (model->phase() != phase)
        model->setPhase(phase);
    model->setUser(P::user());
    model->setDeviceID(std::move(deviceID));
    model->setDevices(P::devices());
    model->setFetchedLocations(P::locations());
    model->setDedicatedIPs(P::dedicatedIPs());
    model->setTeams({P::team()});
    // Keyed by the id of the team set just above, so a lookup by that team finds its members.
    model->setTeamMembers({{P::team().id, P::teamMembers()}});
    model->setMfa(P::mfa());
    model->setSessions(P::sessions());
    model->setAccess(P::access());
    // The machine and the tunnel status below receive the same state, so the two can't contradict
    // each other in a preview.
    model->setMachine(ConnectionMachine(state, P::now()));
    TunnelStatus status;
    status.state = state;
    // Matches the address of d1 and of the exit check.
    status.exitIP = QStringLiteral("203.0.113.24");
    status.bytesReceived = 1'288'490'188;
    status.bytesSent = 251'658'240;
    status.protection = P::appliedProtection();
    status.dns = QList<QString>{QStringLiteral("10.64.0.1")};
    status.canPause = true;
    model->setTunnelStatus(status);
    model->setTarget(P::target());
    model->setExitCheck(P::exitCheck());
    model->setReferral(P::referral());
    model->setReferralFailed(false);
    return model;
}

} // namespace corvane
