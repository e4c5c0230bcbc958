/*
 * Builds a signed-in AppModel against a local HTTP server, with settings in a temporary folder,
 * secrets in memory and a simulated tunnel driver. The constructor stores a session before it
 * makes the API and the model, so both start from tokens already in place. Tests then script the
 * public server, act on the model, and read back what arrived through lastBody and awaitRequest,
 * which look requests up by method and "/v1" path.
 */
#include "ServedModel.h"

#include "AwaitTask.h"

#include "Defaults/Defaults.h"
#include "Facade/CorvaneVPNAPI.h"
#include "Facade/Session/SessionStore.h"
#include "Model/PreviewData.h"
#include "Preferences/Preferences.h"
#include "Secrets/InMemorySecretStore.h"
#include "Tunnel/SimulatedDriver.h"

#include <QJsonDocument>

namespace corvane::test {

namespace {

QCoro::Task<> nothing() {
    co_return;
}

QCoro::Task<> settle(CommandHandle handle) {
    co_await handle;
}

} // namespace

ServedModel::ServedModel()
    : m_settings(std::make_unique<platform::Defaults>(QStringLiteral("test.views.security"),
                                                      m_dir.filePath(QStringLiteral("settings.json")))) {
    auto secrets = std::make_shared<InMemorySecretStore>(QHash<Secret, QString>{{Secret::deviceID, "mac-1"}});
    auto session = std::make_shared<SessionStore>(secrets, [] { return QDateTime::currentDateTimeUtc(); });
    corvane::test::await(
        session->store({QStringLiteral("access-1"), QDateTime::currentDateTimeUtc().addSecs(3600)},
                       QStringLiteral("refresh-1")));
    auto api =
        std::make_shared<CorvaneVPNAPI>(QUrl(server.baseUrl().toString() + QStringLiteral("/v1")), session);
    auto* preferences = new Preferences(m_settings.get(), ServerScope());
    AppPlatform platform = AppPlatform::preview(QStringLiteral("computer"));
    platform.exportFolder = m_dir.filePath(QStringLiteral("exports"));
    m_model = std::make_unique<AppModel>(api, secrets, std::make_shared<SimulatedDriver>(m_settings.get()),
                                         preferences, platform);
    // The model takes the preferences in its constructor, so they can get it as parent only
    // afterwards; from here they are deleted with it.
    preferences->setParent(m_model.get());
    m_model->setUser(PreviewData::user());
    m_model->setMfa(PreviewData::mfa());
}

// Commands still queued would run after the driver is gone.
ServedModel::~ServedModel() {
    await(settle(m_model->tunnelCommands().enqueue(nothing)));
}

ScriptedResponse ServedModel::data(int status, const QJsonObject& data) {
    return ScriptedResponse::json(status, QJsonDocument(QJsonObject{{"data", data}}));
}

QJsonObject ServedModel::lastBody(const QByteArray& method, const QString& resource) const {
    const auto requests = server.requests(method, path(resource));
    // With no matching request the result is an empty object, since last() must not be called on
    // an empty list.
    return requests.isEmpty() ? QJsonObject() : requests.last().json().object();
}

bool ServedModel::awaitRequest(const QByteArray& method, const QString& resource, int count) {
    // The count covers every matching request the server has recorded, so 2 means the second in
    // total, not two more from now.
    return waitUntil(&server, &LocalHTTPServer::requestReceived,
                     [&] { return server.requests(method, path(resource)).size() >= count; });
}

} // namespace corvane::test
