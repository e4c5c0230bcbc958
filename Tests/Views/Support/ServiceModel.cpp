#include "ServiceModel.h"

#include "Model/PreviewData.h"

#include "Facade/Session/AccessToken.h"

#include "AwaitTask.h"
#include "DeviceConfigAnswer.h"

#include <QJsonObject>
#include <QTest>

namespace corvane::test {

namespace {

QCoro::Task<> nothing() {
    co_return;
}

QCoro::Task<> settle(CommandHandle handle) {
    co_await handle;
}

} // namespace

ServiceModel::ServiceModel() {
    settings = std::make_unique<platform::Defaults>(QStringLiteral("test.views.service"),
                                                    dir.filePath(QStringLiteral("settings.json")));
    preferences = std::make_unique<Preferences>(settings.get(), ServerScope());
    driver = std::make_shared<SimulatedDriver>(settings.get());
    secrets = std::make_shared<InMemorySecretStore>(QHash<Secret, QString>{{Secret::deviceID, deviceID}});
    session = std::make_shared<SessionStore>(secrets, [] { return QDateTime::currentDateTimeUtc(); });
    corvane::test::await(
        session->store({QStringLiteral("access-1"), QDateTime::currentDateTimeUtc().addSecs(3600)},
                       QStringLiteral("refresh-1")));
    api = std::make_shared<CorvaneVPNAPI>(QUrl(server.baseUrl().toString() + QStringLiteral("/v1")), session);
    model = std::make_unique<AppModel>(api, secrets, driver, preferences.get(),
                                       AppPlatform::preview(QStringLiteral("computer")));
    model->setPhase(AppModel::Phase::ready);
    model->setUser(PreviewData::user());
    model->setDeviceID(deviceID);
    model->setDevices(PreviewData::devices());
    model->setFetchedLocations(PreviewData::locations());
    model->setAccess(PreviewData::access());
}

// Tunnel commands still queued (a stop after a disconnect) end before the driver goes.
ServiceModel::~ServiceModel() {
    if (model)
        await(settle(model->tunnelCommands().enqueue(nothing)));
}

void ServiceModel::prepareConnecting() {
    preferences->setPinnedDedicatedIPs({QStringLiteral("d1"), QStringLiteral("d2")});
    preferences->setFavouriteLocations({QStringLiteral("gb-lon-paid")});
    model->setDedicatedIPs(PreviewData::dedicatedIPs());
    model->setTeams({PreviewData::team()});
    model->setTeamMembers({{PreviewData::team().id, PreviewData::teamMembers()}});
    model->setTarget(PreviewData::target());
    secrets->write(QByteArray(32, 'k'), Secret::devicePrivateKey);
    server.on("POST", configPath, deviceConfigAnswer(deviceID, exitIP));
    server.on(
        "POST", QStringLiteral("/v1/devices/mac-1/config-token"),
        ScriptedResponse::json(
            200, QJsonDocument(QJsonObject{
                     {"data", QJsonObject{{"token", "cfg-token"}, {"expiresAt", "2026-07-01T00:00:00Z"}}}})));
}

bool ServiceModel::tunnelStarted() const {
    return model->tunnelStatus() && model->tunnelStatus()->exitIP == exitIP;
}

bool ServiceModel::eventually(const std::function<bool()>& condition) {
    return QTest::qWaitFor(condition, 10000);
}

} // namespace corvane::test
