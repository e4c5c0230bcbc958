/*
 * Builds the model that the smart location tests run against, and the values they feed it. The
 * model asks for network, Wi-Fi and latencies through coroutines, which here answer at once from
 * the fixture's fields and the scripted prober.
 */
#include "SmartLocationFixture.h"

namespace corvane::test {

namespace {

QCoro::Task<std::optional<PhysicalNetwork>> give(std::optional<PhysicalNetwork> network) {
    co_return network;
}

QCoro::Task<std::optional<WiFiNetwork>> giveWiFi(std::optional<QString> ssid) {
    // No name means no Wi-Fi network at all, rather than a network with an empty name.
    if (!ssid)
        co_return std::nullopt;
    co_return WiFiNetwork(*ssid, std::nullopt, true);
}

} // namespace

QCoro::Task<ProbeResults> ScriptedProber::probe(QList<ProbeTarget> targets, std::optional<PhysicalNetwork>) {
    QStringList codes;
    ProbeResults results;
    for (const ProbeTarget& target : targets) {
        codes.append(target.code);
        // A code without a scripted answer gets a default result, so every target has an entry.
        results.insert(target.code, answers.value(target.code));
    }
    calls.append(codes);
    co_return results;
}

Location place(const char* code, qint64 rank, std::optional<LocationProbe> probe) {
    Location l;
    l.code = QString::fromLatin1(code);
    l.country = QStringLiteral("Country ") + l.code;
    l.capacity = Location::Capacity::ready;
    // Leaving out the probe gives a usable endpoint, not a location without one.
    l.probe = probe ? *probe : LocationProbe{QStringLiteral("127.0.0.1"), 9};
    l.distanceRank = rank;
    return l;
}

ProbeResult replies(QList<double> ms, std::optional<int> load) {
    return ProbeResult{std::move(ms), load};
}

PhysicalNetwork wifi(const char* interface) {
    return PhysicalNetwork{std::nullopt, QString::fromLatin1(interface), QStringLiteral("wifi")};
}

PhysicalNetwork wired(const char* interface) {
    return PhysicalNetwork{std::nullopt, QString::fromLatin1(interface), QStringLiteral("ethernet")};
}

SmartLocationFixture::SmartLocationFixture() {
    // The lambdas read the fields at each call, so a test can change `ssid` or `network` between
    // two choices.
    model = std::make_unique<SmartLocationModel>(
        nullptr, [this] { return giveWiFi(ssid); }, QStringLiteral("com.hollin.corvanevpn.test"), clock);
    model->setProber(prober);
    model->setCurrentNetwork([this] { return give(network); });
}

} // namespace corvane::test
