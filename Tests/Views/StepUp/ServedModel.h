#pragma once

// A signed-in application model whose service is a local server that each test scripts, for
// clicking through the account-security views and checking what reached the service.

#include "LocalHTTPServer.h"
#include "WaitUntil.h"

#include "Model/AppModel.h"

#include <QJsonObject>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace corvane::platform {
class Defaults;
}

namespace corvane::test {

class ServedModel {
public:
    ServedModel();
    ~ServedModel();

    AppModel& model() const { return *m_model; }
    // Where the model writes downloaded data exports.
    QString exportFolder() const { return m_dir.filePath(QStringLiteral("exports")); }
    // The service's "/v1" path of a resource ("/me/mfa" -> "/v1/me/mfa").
    static QString path(const QString& resource) { return QStringLiteral("/v1") + resource; }
    static ScriptedResponse data(int status, const QJsonObject& data);
    // The body of the last request of that method and path.
    QJsonObject lastBody(const QByteArray& method, const QString& resource) const;
    // Waits for a request of that method and path; false when none came in time.
    bool awaitRequest(const QByteArray& method, const QString& resource, int count = 1);

    LocalHTTPServer server;

private:
    QTemporaryDir m_dir;
    std::unique_ptr<platform::Defaults> m_settings;
    std::unique_ptr<AppModel> m_model;
};

} // namespace corvane::test
