// The account's devices: the list with its usage, registering, changing and removing a device,
// and the configuration that a device's tunnel is given, with the location server's real key.

#include "Handlers/HandlerTable.h"

#include "Facade/Keys/Curve25519.h"

namespace corvane::development {

namespace {

using namespace Operations;

// Devices live in account.devices, and the handlers that name one find it through this lookup,
// which returns a reference into that list or throws not found. Registering appends a device with
// its tunnel address, and issuing a configuration later combines that address with a location's
// key and exit address. The chosen route is also stored on the device, where releasing a dedicated
// IP looks for it. Placement and token requests use the lookup only to make sure that the device
// exists.
Schemas::Device& deviceOf(AccountState& account, const Call& call) {
    if (Schemas::Device* device = account.device(call.pathParameters.value(0)))
        return *device;
    throw notFound(QStringLiteral("The device"));
}

Reply listDevices(AccountState& account, const Call&) {
    Schemas::DeviceList list;
    list.items = account.devices;
    list.usage.limit = account.deviceAllowance();
    list.usage.planDevices = account.deviceLimit;
    // A count of zero leaves the field unset, so add-on devices are reported only when some were
    // bought.
    if (const qint64 bought = account.addonDevices())
        list.usage.addonDevices = bought;
    list.usage.used = account.devices.size();
    return ok<ListDevices>({list});
}

Reply registerDevice(AccountState& account, const Call& call) {
    const auto body = payload<RegisterDevice>(call);
    // With the abort option, Qt returns an empty array for malformed Base64 instead of skipping
    // the bad characters. The size check below therefore catches both bad encoding and a wrong key
    // length.
    const QByteArray key =
        QByteArray::fromBase64(body.publicKey.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (key.size() != Curve25519PublicKey::size)
        throw Problem(400, QStringLiteral("validation_error"),
                      QStringLiteral("The public key is not a WireGuard key."));
    if (body.name.trimmed().isEmpty())
        throw Problem(400, QStringLiteral("validation_error"), QStringLiteral("Enter a device name."));
    // The limit includes add-on devices. With an allowance of 5, the fifth device is accepted and
    // the sixth is refused.
    if (account.devices.size() >= account.deviceAllowance())
        throw Problem(402, QStringLiteral("device_limit"),
                      QStringLiteral("Your plan's devices are all in use."));
    Schemas::Device device;
    device.appVersion = body.appVersion;
    device.createdAt = account.now();
    device.id = account.newId(QStringLiteral("dev"));
    device.innerIpV4 = QStringLiteral("10.64.%1.%2").arg(account.nextId / 250).arg(account.nextId % 250 + 2);
    device.name = body.name.trimmed();
    device.ownerName = account.user.name;
    device.platform = sameCase<Schemas::Device::PlatformPayload>(body.platform);
    device.state = Schemas::Device::StatePayload::idle;
    account.devices.append(device);
    return ok<RegisterDevice>({device});
}

Reply updateDevice(AccountState& account, const Call& call) {
    const auto body = payload<UpdateDevice>(call);
    Schemas::Device& device = deviceOf(account, call);
    // Fields missing from the request keep their values. A blank name is refused before any field
    // is written, so there is no partial update.
    if (body.name) {
        if (body.name->trimmed().isEmpty())
            throw Problem(400, QStringLiteral("validation_error"), QStringLiteral("Enter a device name."));
        device.name = body.name->trimmed();
    }
    if (body.adFilter)
        device.adFilter = body.adFilter;
    if (body.phishingProtection) {
        device.phishingProtection = rawValue(*body.phishingProtection);
        // The effective value follows the device's own setting, so both must change together.
        device.effectivePhishingProtection = device.phishingProtection;
    }
    return ok<UpdateDevice>({device});
}

Reply removeDevice(AccountState& account, const Call& call) {
    // The id is taken as a copy because the removal below changes the list that the device sits
    // in. An unknown id throws here, before anything is removed.
    const QString id = deviceOf(account, call).id;
    account.devices.removeIf([&](const Schemas::Device& d) { return d.id == id; });
    return done<RemoveDevice>();
}

// The device, the location and any dedicated IP are all resolved before the device is written, so
// a failed request keeps its previous route.
Reply issueDeviceConfig(AccountState& account, const Call& call) {
    const auto body = payload<IssueDeviceConfig>(call);
    Schemas::Device& device = deviceOf(account, call);
    const ServedLocation* served = account.location(body.locationCode);
    if (!served)
        throw notFound(QStringLiteral("The location"));
    // The location's shared address is the default; a dedicated IP from the account's own list
    // replaces it.
    QString exitIp = served->exitIp;
    if (body.dedicatedIpId) {
        const auto ip =
            std::find_if(account.dedicatedIps.cbegin(), account.dedicatedIps.cend(),
                         [&](const Schemas::DedicatedIp& i) { return i.id == *body.dedicatedIpId; });
        if (ip == account.dedicatedIps.cend())
            throw notFound(QStringLiteral("The dedicated IP"));
        exitIp = ip->address;
    }
    // These fields describe one route and are set together. Releasing a dedicated IP finds the
    // affected devices by usesDedicatedIp and exitIp, so a stale value would make it miss or
    // wrongly match a device.
    device.lastLocationCode = body.locationCode;
    device.exitIp = exitIp;
    device.usesDedicatedIp = body.dedicatedIpId.has_value();

    Schemas::WireGuardPeer peer;
    // These two ranges cover all IPv4 and IPv6 addresses, which tells WireGuard to send everything
    // to this peer.
    peer.allowedIps = {QStringLiteral("0.0.0.0/0"), QStringLiteral("::/0")};
    // Nothing listens there: the development extension carries no traffic.
    peer.endpoint = QStringLiteral("127.0.0.1:51820");
    // The node id is the location code with a fixed suffix, so a code of "de" gives "de-1".
    peer.nodeId = body.locationCode + QStringLiteral("-1");
    peer.persistentKeepalive = 25;
    peer.publicKey = served->serverPublicKey;
    peer.role = Schemas::WireGuardPeer::RolePayload::primary;

    Schemas::DeviceConfig config;
    config.adFilter = device.adFilter;
    // The /32 suffix assigns the tunnel exactly one address.
    config.addresses = {device.innerIpV4 + QStringLiteral("/32")};
    config.deviceId = device.id;
    config.dns = {QStringLiteral("10.64.0.1")};
    config.exitIp = exitIp;
    config.issuedAt = account.now();
    config.peers = {peer};
    config.phishingProtection = device.phishingProtection;
    return ok<IssueDeviceConfig>({config});
}

Reply getDevicePlacement(AccountState& account, const Call& call) {
    // Called only for its exception when the device is unknown; the result is not needed.
    deviceOf(account, call);
    Schemas::DevicePlacement placement;
    placement.action = QStringLiteral("stay");
    placement.checkAfterSeconds = 300;
    // The data allowance is reported only for accounts without a subscription; otherwise the field
    // stays unset.
    if (!account.subscription)
        placement.dataAllowance =
            Schemas::DataAllowance{account.allowance.exhausted, account.allowance.limitBytes,
                                   account.allowance.resetsAt, account.allowance.usedBytes};
    return ok<GetDevicePlacement>({placement});
}

Reply issueDeviceConfigToken(AccountState& account, const Call& call) {
    deviceOf(account, call);
    // The token signs the device's own calls until it expires; it can't be refreshed.
    const SignedInTokens tokens{AccountState::newSecret(), AccountState::newSecret(),
                                account.now().addSecs(3600)};
    // The session is stored with both secrets, but the reply below carries only the access token
    // and its expiry, one hour ahead. The caller thus never receives the other secret.
    account.sessions.append(tokens);
    return ok<IssueDeviceConfigToken>({{tokens.accessExpiresAt, tokens.accessToken}});
}

} // namespace

void addDeviceHandlers(HandlerTable& table) {
    table.on<ListDevices>(listDevices);
    table.on<RegisterDevice>(registerDevice);
    table.on<UpdateDevice>(updateDevice);
    table.on<RemoveDevice>(removeDevice);
    table.on<IssueDeviceConfig>(issueDeviceConfig);
    table.on<GetDevicePlacement>(getDevicePlacement);
    table.on<IssueDeviceConfigToken>(issueDeviceConfigToken);
}

} // namespace corvane::development
