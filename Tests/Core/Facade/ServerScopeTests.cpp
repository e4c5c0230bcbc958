/*
 * Checks how a base URL becomes the suffix that tells one server's scope from another's, and which
 * base URL is used when the bundle's entry is missing or unusable. The first two tests build
 * scopes straight from URLs. The fixture tests go through the process-wide main bundle instead:
 * they install a bundle with one entry, read it back through apiBaseURL or ServerScope::current,
 * and leave the teardown to put the earlier bundle back.
 */
#include "Facade/ServerScope.h"

#include "Bundle/Bundle.h"

#include <gtest/gtest.h>

#include <QJsonObject>

using namespace corvane;
using corvane::platform::Bundle;

namespace {

// Restores the process's main bundle after a test that replaced it.
class MainBundleTest : public ::testing::Test {
protected:
    void TearDown() override { Bundle::setMain(saved); }
    void useBaseURL(const QJsonValue& value) {
        QJsonObject info;
        // An undefined value stands for a bundle without the entry, which is a different case from
        // an entry of the wrong type.
        if (!value.isUndefined())
            info.insert(QStringLiteral("CorvaneVPNAPIBaseURL"), value);
        Bundle::setMain(Bundle(info, {}));
    }
    // Initialised while the fixture is built, before the test body runs, so it holds the bundle
    // from before the first useBaseURL.
    Bundle saved = Bundle::main();
};

} // namespace

TEST(ServerScope, SuffixNamesTheHostAndAStatedPort) {
    const std::pair<const char*, const char*> cases[] = {
        {"https://api.corvanevpn.com/v1", ""},
        {"https://API.CorvaneVPN.com/v1", ""},
        {"https://api.corvanevpn.com:443/v1", ""},
        {"https://Staging.Example.COM/v1", ".staging.example.com"},
        {"https://staging.example.com:8443/v1", ".staging.example.com:8443"},
        {"http://127.0.0.1:8080", ".127.0.0.1:8080"},
        {"http://localhost:80/", ".localhost:80"},
        {"https://user:pw@staging.example.com/other?x=1", ".staging.example.com"},
        {"https://[::1]:9000/v1", ".::1:9000"},
        {"file:///tmp/x", ""},
        {"/v1", ""},
    };
    for (const auto& [url, suffix] : cases)
        EXPECT_EQ(ServerScope(QUrl(QString::fromLatin1(url))).suffix, QString::fromLatin1(suffix)) << url;
    EXPECT_EQ(ServerScope(std::nullopt).suffix, QString());
    EXPECT_EQ(ServerScope().suffix, QString());
}

TEST(ServerScope, ScopesOfTwoServersDiffer) {
    const ServerScope a(QUrl(QStringLiteral("https://a.example.com/v1")));
    const ServerScope b(QUrl(QStringLiteral("https://a.example.com:8443/v1")));
    EXPECT_NE(a, b);
    // Scheme, path and letter case don't count. Neither URL states a port, so https against http
    // makes no difference here, while the :8443 above does.
    EXPECT_EQ(a, ServerScope(QUrl(QStringLiteral("http://A.example.com/other"))));
    // Equal scopes must hash alike, or a hash container would miss an entry stored under an equal
    // key.
    EXPECT_EQ(qHash(a), qHash(ServerScope(QUrl(QStringLiteral("http://a.example.com")))));
}

TEST_F(MainBundleTest, BaseURLFallsBackToProductionOnlyWhenTheEntryIsUnusable) {
    const QUrl production = ServerScope::productionBaseURL();
    EXPECT_EQ(production.scheme(), QStringLiteral("https"));
    EXPECT_EQ(production.host(), ServerScope::productionHost());
    EXPECT_EQ(production.path(), QStringLiteral("/v1"));

    // Missing, empty, not a string and not parseable all lead to production. The last row shows
    // that a well-formed entry is taken as it is, plain http and loopback included.
    const std::pair<QJsonValue, QUrl> cases[] = {
        {QJsonValue(QJsonValue::Undefined), production},
        {QJsonValue(QString()), production},
        {QJsonValue(42), production},
        {QJsonValue(QStringLiteral("http://exa mple.com")), production},
        {QJsonValue(QStringLiteral("http://127.0.0.1:8080/v1")),
         QUrl(QStringLiteral("http://127.0.0.1:8080/v1"))},
    };
    for (const auto& [value, expected] : cases) {
        useBaseURL(value);
        EXPECT_EQ(apiBaseURL(Bundle::main()), expected) << value.toVariant().toString().toStdString();
    }
}

TEST_F(MainBundleTest, CurrentScopeReadsTheBundleWithoutFallback) {
    useBaseURL(QStringLiteral("https://Staging.example.com:8443/v1"));
    EXPECT_EQ(ServerScope::current().suffix, QStringLiteral(".staging.example.com:8443"));
    // The staging entry came first on purpose: an empty suffix now shows that current() reads the
    // bundle on each call and doesn't hold on to an earlier answer.
    useBaseURL(QJsonValue(QJsonValue::Undefined));
    EXPECT_EQ(ServerScope::current().suffix, QString());
    useBaseURL(7);
    EXPECT_EQ(ServerScope::current().suffix, QString());
    useBaseURL(ServerScope::productionBaseURL().toString());
    EXPECT_EQ(ServerScope::current().suffix, QString());
}
