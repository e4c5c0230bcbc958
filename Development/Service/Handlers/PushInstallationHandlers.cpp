// The installations that receive push messages: registering one (again, with a new token or
// permission), switching one on or off, removing it. "current" is the one the asking sign-in
// registered.

#include "Handlers/HandlerTable.h"

namespace corvane::development {

namespace {

using namespace Operations;

// Keeps one record per installation id, and beside it, in pushSessions, the session that last
// registered it. Update and removal find their record through this function, which throws when the
// path's id is unknown and otherwise returns a reference into the stored list, so writes reach the
// account but the reference must not be used once the list changes. Replies carrying installations
// pass through asSeenBy(), because which one is current depends on who asks.
Schemas::PushInstallation& installationOf(AccountState& account, const Call& call) {
    for (Schemas::PushInstallation& installation : account.pushInstallations)
        if (installation.id == call.pathParameters.value(0))
            return installation;
    throw notFound(QStringLiteral("The installation"));
}

// Takes the installation by value, so the flag is set on the caller's copy and the stored record
// stays the same for everyone.
Schemas::PushInstallation asSeenBy(const AccountState& account, Schemas::PushInstallation installation,
                                   const Call& call) {
    const SignedInTokens* session = account.sessionOf(call.bearer);
    installation.current = session && account.pushSessions.value(installation.id) == session->id;
    return installation;
}

Reply listPushInstallations(AccountState& account, const Call& call) {
    Schemas::PushInstallationList list;
    for (const Schemas::PushInstallation& installation : std::as_const(account.pushInstallations))
        list.items.append(asSeenBy(account, installation, call));
    return ok<ListPushInstallations>({list});
}

Reply registerPushInstallation(AccountState& account, const Call& call) {
    const auto body = payload<RegisterPushInstallation>(call);
    if (body.installationId.trimmed().isEmpty() || body.token.trimmed().isEmpty())
        throw Problem(400, QStringLiteral("validation_error"), QStringLiteral("The push token is missing."));
    const Schemas::Device* device = nullptr;
    // The assignment inside the condition looks the device up only when an id was sent. An unknown
    // id is refused before anything is stored.
    if (body.deviceId && !(device = account.device(*body.deviceId)))
        throw notFound(QStringLiteral("The device"));
    auto it = std::find_if(account.pushInstallations.begin(), account.pushInstallations.end(),
                           [&](const Schemas::PushInstallation& i) { return i.id == body.installationId; });
    // A known id skips this block and so keeps its createdAt and its enabled switch; only a new
    // one starts switched on.
    if (it == account.pushInstallations.end()) {
        Schemas::PushInstallation fresh;
        fresh.createdAt = account.now();
        fresh.enabled = true;
        fresh.id = body.installationId;
        account.pushInstallations.append(fresh);
        // Appending can move the list's storage, so the iterator is taken afresh.
        it = account.pushInstallations.end() - 1;
    }
    // Fields read with value_or keep their earlier value when the request leaves them out, while
    // deviceId below is overwritten and becomes empty.
    it->appVersion = body.appVersion.value_or(it->appVersion);
    it->deviceId = body.deviceId;
    it->label = device ? device->name : QStringLiteral("This computer");
    it->lastSeenAt = account.now();
    it->osPermission = body.osPermission.value_or(it->osPermission);
    it->platform = sameCase<Schemas::PushInstallation::PlatformPayload>(body.platform);
    // Registering from another session moves "current" to it. Without a session the earlier link
    // stays.
    if (const SignedInTokens* session = account.sessionOf(call.bearer))
        account.pushSessions.insert(it->id, session->id);
    return ok<RegisterPushInstallation>({asSeenBy(account, *it, call)});
}

Reply updatePushInstallation(AccountState& account, const Call& call) {
    const auto body = payload<UpdatePushInstallation>(call);
    Schemas::PushInstallation& installation = installationOf(account, call);
    installation.enabled = body.enabled;
    return ok<UpdatePushInstallation>({asSeenBy(account, installation, call)});
}

Reply removePushInstallation(AccountState& account, const Call& call) {
    // The id is copied because the reference ends with the record removed on the next line.
    const QString id = installationOf(account, call).id;
    account.pushInstallations.removeIf([&](const Schemas::PushInstallation& i) { return i.id == id; });
    account.pushSessions.remove(id);
    return done<RemovePushInstallation>();
}

} // namespace

void addPushInstallationHandlers(HandlerTable& table) {
    table.on<ListPushInstallations>(listPushInstallations);
    table.on<RegisterPushInstallation>(registerPushInstallation);
    table.on<UpdatePushInstallation>(updatePushInstallation);
    table.on<RemovePushInstallation>(removePushInstallation);
}

} // namespace corvane::development
