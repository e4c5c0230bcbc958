// What a notification's user info says: the action, the link and the push environment.

#include "Notifications/PushPayload.h"

#include "Bundle/Bundle.h"

#include <gtest/gtest.h>

#include <QJsonObject>

using namespace corvane;
using D = NotificationDestination;

namespace {

const QUrl kDashboard(QStringLiteral("https://my.corvane.example/account"));

// Takes plain literals so that a test can state a payload in one line. payload({}) is one without
// entries.
PushPayload payload(std::initializer_list<std::pair<const char*, const char*>> entries) {
    PushPayload result;
    for (const auto& [key, value] : entries)
        result.insert(QString::fromUtf8(key), QString::fromUtf8(value));
    return result;
}

} // namespace

TEST(PushPayload, OnlyTextEntriesAreKept) {
    // One entry of each sort. The number 42, the list and the map are dropped, not turned into
    // text, while the empty text is kept because it is still text.
    const QVariantMap userInfo{{QStringLiteral("action"), QStringLiteral("check_placement")},
                               {QStringLiteral("messageId"), 42},
                               {QStringLiteral("link"), QVariantList{QStringLiteral("corvanevpn://devices")}},
                               {QStringLiteral("aps"), QVariantMap{{QStringLiteral("badge"), 3}}},
                               {QStringLiteral("note"), QStringLiteral("")}};
    EXPECT_EQ(push::reduced(userInfo), payload({{"action", "check_placement"}, {"note", ""}}));
}

TEST(PushPayload, OnlyTheExactActionChecksThePlacement) {
    EXPECT_TRUE(push::isCheckPlacement(payload({{"action", "check_placement"}})));
    // Another case, a trailing blank and an empty text must all fail: the value is neither trimmed
    // nor folded.
    for (const char* other : {"Check_placement", "check_placement ", "", "reload"})
        EXPECT_FALSE(push::isCheckPlacement(payload({{"action", other}}))) << other;
    // The right word under another key is no action.
    EXPECT_FALSE(push::isCheckPlacement(payload({{"link", "check_placement"}})));
}

// The result has two layers. An empty outer one means that there is no usable link, so the
// destination stays as it is; a filled outer one with nothing inside means that the link was read
// and leads nowhere.
TEST(PushPayload, ALinkIsUsedOnlyWhenItMakesAnAddress) {
    EXPECT_EQ(push::linkDestination(payload({}), kDashboard), std::nullopt) << "no link: not used";
    EXPECT_EQ(push::linkDestination(payload({{"link", ""}}), kDashboard), std::nullopt);
    // The bracket of the IPv6 host is not closed, so QUrl finds no valid address.
    EXPECT_EQ(push::linkDestination(payload({{"link", "http://[::1"}}), kDashboard), std::nullopt);
    // The type is written out so that both layers are filled. The last check needs it too, since a
    // bare std::nullopt would compare with the outer layer.
    EXPECT_EQ(push::linkDestination(payload({{"link", "corvanevpn://devices"}}), kDashboard),
              std::optional<std::optional<D>>(D::screen(Screen::devices)));
    EXPECT_EQ(push::linkDestination(payload({{"link", "corvanevpn://Devices"}}), kDashboard),
              std::optional<std::optional<D>>(D::screen(Screen::connect)))
        << "the host as written, in exact case";
    // A link that leads nowhere is still used: it says "nowhere".
    EXPECT_EQ(push::linkDestination(payload({{"link", "mailto:a@b.example"}}), kDashboard),
              std::optional<std::optional<D>>(std::optional<D>()));
}

TEST(PushPayload, TheSandboxIsUsedOnlyForDevelopmentExactly) {
    struct Case {
        QJsonValue value;
        bool sandbox;
    };
    // Undefined stands for an entry that is absent. It must give the same result as the wrong
    // case, the empty text and the number: no sandbox.
    const QList<Case> cases = {{QJsonValue::Undefined, false},
                               {QStringLiteral("development"), true},
                               {QStringLiteral("Development"), false},
                               {QStringLiteral("production"), false},
                               {QStringLiteral(""), false},
                               {1, false}};
    for (const Case& c : cases) {
        QJsonObject info;
        if (!c.value.isUndefined())
            info.insert(QStringLiteral("CorvaneVPNAPNSEnvironment"), c.value);
        // The bundle is passed in directly, so the main bundle of the test program plays no part.
        EXPECT_EQ(push::apnsIsSandbox(platform::Bundle(info, QString())), c.sandbox)
            << c.value.toVariant().toString().toStdString();
    }
}
