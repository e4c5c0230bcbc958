/*
 * Builds a fixed 200 reply in JSON, in which only the device id and the exit address come from the
 * caller.
 */
#include "DeviceConfigAnswer.h"

#include <QJsonArray>
#include <QJsonObject>

namespace corvane::test {

ScriptedResponse deviceConfigAnswer(const QString& deviceID, const QString& exitIP) {
    const QJsonObject peer{{"allowedIps", QJsonArray{"0.0.0.0/0"}},
                           {"endpoint", "fra-1.example.net:51820"},
                           {"nodeId", "n-1"},
                           {"persistentKeepalive", 25},
                           {"role", "primary"},
                           {"publicKey", "c2VydmVyLWtleQ=="}};
    // The peer goes into an array although there is just one, and the whole configuration is
    // wrapped in a "data" object below.
    const QJsonObject config{{"addresses", QJsonArray{"10.8.0.2/32"}}, {"deviceId", deviceID},
                             {"dns", QJsonArray{"10.8.0.1"}},          {"exitIp", exitIP},
                             {"issuedAt", "2026-05-01T08:00:00Z"},     {"peers", QJsonArray{peer}}};
    return ScriptedResponse::json(200, QJsonDocument(QJsonObject{{"data", config}}));
}

} // namespace corvane::test
