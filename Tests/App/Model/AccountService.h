/*
 * Provides the fixture and reply helpers that the account tests build on. Constructing AccountTest
 * scripts a complete, successful account on the local server, so a test only replaces the routes
 * whose behaviour it examines. The replies agree with each other: the ID handed out at
 * registration is the one in the device list and in the device's own routes. count() reads the
 * server's log, usually once before and once after an action.
 */
#pragma once

#include "ModelFixture.h"

#include "../../Core/Facade/CallBodies.h"
#include "../../Core/Facade/FacadeTestOperations.h"

#include <QJsonArray>

namespace corvane::test {

using facadetest::deviceJson;
using facadetest::userJson;

// {"data": value} with the status.
inline ScriptedResponse data(int status, const QJsonValue& value) {
    // Arrays, objects and null all convert to QJsonValue, so one helper serves lists, single items
    // and an absent value.
    return ScriptedResponse::json(status, QJsonDocument(QJsonObject{{"data", value}}));
}

// The fields are the status, headers, body and delay, in that order. A 204 has no body, so the
// rest stay empty.
inline const ScriptedResponse noContent{204, {}, {}, {}};

// The account u-1 on the local server, answering what a session start, a refresh and a sign-out
// ask: one device once registered, one location, a paid plan and no subscription.
class AccountTest : public ModelTest {
protected:
    // Runs before the constructor of a derived fixture, which can therefore replace single routes
    // afterwards.
    AccountTest() { answerAccount(); }

    static inline const QString registered = QStringLiteral("d-new");

    // Can be called again in the middle of a test to bring back good answers after scripted
    // failures, as each route set here replaces the earlier one. Routes not named here keep what
    // the test gave them.
    void answerAccount(const QString& userID = QStringLiteral("u-1")) {
        QJsonObject user = userJson();
        user.insert(QStringLiteral("id"), userID);
        server.on("GET", QStringLiteral("/v1/me"), data(200, user));
        server.on("POST", QStringLiteral("/v1/devices"),
                  data(201, deviceJson(registered, "Preview computer")));
        server.on("GET", QStringLiteral("/v1/devices"),
                  data(200, QJsonObject{{"items", QJsonArray{deviceJson(registered, "Preview computer")}},
                                        {"usage", QJsonObject{{"used", 1}, {"limit", 5}}}}));
        server.on("GET", QStringLiteral("/v1/locations"),
                  data(200, QJsonArray{facadetest::locationBody(QStringLiteral("gb-lon"))}));
        server.on("GET", QStringLiteral("/v1/dedicated-ips"), data(200, QJsonArray{}));
        server.on("GET", QStringLiteral("/v1/teams"), data(200, QJsonArray{}));
        server.on("GET", QStringLiteral("/v1/me/mfa"),
                  data(200, QJsonObject{{"enabled", false},
                                        {"factors", QJsonArray{}},
                                        {"recoveryCodesRemaining", 0},
                                        {"required", false}}));
        server.on("GET", QStringLiteral("/v1/me/sessions"), data(200, QJsonArray{}));
        server.on("GET", QStringLiteral("/v1/me/access"),
                  ScriptedResponse::json(200, facadetest::accessDocument()));
        // An account without a subscription still gets a 200, with null as its data, so this must
        // not be treated as a failed load.
        server.on("GET", QStringLiteral("/v1/subscription"), data(200, QJsonValue::Null));
        server.on("POST", QStringLiteral("/v1/devices/d-new/config-token"),
                  data(200, QJsonObject{{"token", "cfg-token"}, {"expiresAt", "2026-07-01T00:00:00Z"}}));
        server.on("DELETE", QStringLiteral("/v1/devices/d-new"), noContent);
        server.on("POST", QStringLiteral("/v1/auth/logout"), noContent);
        server.on("DELETE", QStringLiteral("/v1/me"), noContent);
    }

    // Gives the total since the server started, so callers compare it with an earlier count unless
    // they expect none at all.
    qsizetype count(const QByteArray& method, const char* path) const {
        return server.requests(method, QString::fromLatin1(path)).size();
    }

    // The refresh fetches of the table, by path.
    static inline const char* const refreshPaths[] = {"/v1/devices",   "/v1/locations",   "/v1/dedicated-ips",
                                                      "/v1/teams",     "/v1/me/mfa",      "/v1/me/sessions",
                                                      "/v1/me/access", "/v1/subscription"};
};

} // namespace corvane::test
