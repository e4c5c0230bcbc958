/*
 * Checks the inbox, push installation and push preference calls one by one against a scripted
 * local server. Each test scripts the answers, makes the calls through the signed-in account of
 * the fixture, and then compares both the converted results and the requests that the server
 * recorded. The account's token has an hour left on a fixed clock, so no refresh mixes with the
 * requests under test. The builders come in pairs, a JSON body and the domain value it should
 * become, and the two sides of a pair have to be changed together.
 */
#include "FacadeAccount.h"

#include "../Locale/ScopedLocale.h"

#include "API/Runtime/Output.h"
#include "Coding/CodingErrors.h"
#include "Problems/APIProblem.h"

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::facadetest;
using corvane::test::await;

namespace {

using InboxCalls = SignedInAccount;

// These are paths as the server sees them: the account's base URL ends in /v1, so the prefix
// belongs here.
const QString kNotifications = QStringLiteral("/v1/notifications");
const QString kInstallations = QStringLiteral("/v1/push-installations");

// Neither messageId nor readAt is present, so bodies without these optional fields are converted
// too; a test that wants them inserts them.
QJsonObject notificationBody(const QString& id, const QString& category, const QString& link) {
    return {{"body", "Someone signed in from a new Mac."},
            {"category", category},
            {"createdAt", "2027-05-01T09:30:00Z"},
            {"id", id},
            {"link", link},
            {"read", true},
            {"title", "New sign-in"}};
}

// The counterpart of notificationBody(): the time is its createdAt, 2027-05-01T09:30:00Z, in
// seconds. The two empty fields are the message ID and the read time, which a test sets afterwards
// where its body has them.
InboxNotification notification(const QString& id, NotificationCategory category, std::optional<QUrl> link) {
    return {id,
            category,
            QStringLiteral("New sign-in"),
            QStringLiteral("Someone signed in from a new Mac."),
            std::move(link),
            std::nullopt,
            std::nullopt,
            at(1'809'163'800)};
}

// The two dates differ by a month so that a mix-up would show: the converted value has to carry
// lastSeenAt, not createdAt.
QJsonObject installationBody(const QString& id, const QString& platform) {
    return {{"appVersion", "2.4.0"},    {"createdAt", "2027-04-01T09:30:00Z"},
            {"current", true},          {"deviceId", "d-1"},
            {"enabled", true},          {"id", id},
            {"label", "Ada's MacBook"}, {"lastSeenAt", "2027-05-01T09:30:00Z"},
            {"osPermission", false},    {"platform", platform}};
}

// The counterpart of installationBody(). The platform is passed separately because the name in the
// JSON and the converted value need not match: "web" is expected as PushPlatform::ios.
PushInstallation installation(const QString& id, PushPlatform platform) {
    return {id,   platform,         QStringLiteral("Ada's MacBook"), QStringLiteral("2.4.0"), true, false,
            true, at(1'809'163'800)};
}

QJsonObject userWithNotifications(const QJsonObject& flags) {
    QJsonObject user = userJson();
    // toObject() returns a copy, so changing it leaves the user as it was until the changed object
    // is inserted again below.
    QJsonObject notifications = user.value(QStringLiteral("notifications")).toObject();
    // Flags that are not named keep the false of userJson(), so each test spells out only what
    // matters to it.
    for (auto flag = flags.begin(); flag != flags.end(); ++flag)
        notifications.insert(flag.key(), flag.value());
    user.insert(QStringLiteral("notifications"), notifications);
    return user;
}

} // namespace

TEST_F(InboxCalls, APageConvertsEveryItemAndAsksForUnreadOnlyWhenTold) {
    QJsonObject pushed = notificationBody(QStringLiteral("n-1"), QStringLiteral("security"),
                                          QStringLiteral("https://corvanevpn.com/account/security"));
    pushed.insert(QStringLiteral("messageId"), QStringLiteral("msg-7"));
    pushed.insert(QStringLiteral("readAt"), QStringLiteral("2027-05-02T10:00:00.250Z"));
    // The three items cover a full notification, one without a link, and one whose link has a
    // space in its host and so is no valid URL. The last must lose only its link, not fail the
    // page.
    const QJsonObject page{
        {"data",
         QJsonArray{pushed,
                    notificationBody(QStringLiteral("n-2"), QStringLiteral("announcement"), QString()),
                    notificationBody(QStringLiteral("n-3"), QStringLiteral("renewal"),
                                     QStringLiteral("https://exa mple.com/renew"))}},
        {"meta", QJsonObject{{"lastPage", 3}, {"page", 2}, {"perPage", 20}, {"total", 45}}}};
    // The answers are given out in this order, so the call for page 2 must come before the one for
    // unread items.
    a.server.sequence(
        "GET", kNotifications,
        {ScriptedResponse::json(200, QJsonDocument(page)),
         ScriptedResponse::json(
             200, QJsonDocument(QJsonObject{
                      {"data", QJsonArray{}},
                      {"meta", QJsonObject{{"lastPage", 1}, {"page", 1}, {"perPage", 20}, {"total", 0}}}}))});

    const InboxPage second = await(a.api->listNotifications(2, 20, false));
    const InboxPage unread = await(a.api->listNotifications(1, 20, true));

    InboxNotification first = notification(QStringLiteral("n-1"), NotificationCategory::security,
                                           QUrl(QStringLiteral("https://corvanevpn.com/account/security")));
    first.messageID = QStringLiteral("msg-7");
    // The quarter of a second in readAt has to survive the conversion, which is why the time is
    // built from its parts and not from whole seconds.
    first.readAt = QDateTime(QDate(2027, 5, 2), QTime(10, 0, 0, 250), Qt::UTC);
    // After the items come the page, the last page and the total: page 2 of 3 with 45 in all,
    // since 45 items at 20 a page need three pages. The page size is sent by the service but has
    // no place in the result.
    EXPECT_EQ(
        second,
        (InboxPage{{first,
                    notification(QStringLiteral("n-2"), NotificationCategory::announcement, std::nullopt),
                    notification(QStringLiteral("n-3"), NotificationCategory::renewal, std::nullopt)},
                   2,
                   3,
                   45}));
    EXPECT_EQ(unread, (InboxPage{{}, 1, 1, 0}));
    const auto sent = a.server.requests("GET", kNotifications);
    ASSERT_EQ(sent.size(), 2);
    // The whole query is compared, so a stray parameter would fail the test. When unread items are
    // not asked for, the parameter is left out and not sent as false.
    EXPECT_EQ(sent[0].query.toString(), QStringLiteral("page=2&perPage=20"));
    EXPECT_FALSE(sent[0].query.hasQueryItem(QStringLiteral("unread")));
    EXPECT_EQ(sent[1].query.queryItemValue(QStringLiteral("unread")), QStringLiteral("true"));
    EXPECT_EQ(sent[1].query.queryItemValue(QStringLiteral("page")), QStringLiteral("1"));
}

TEST_F(InboxCalls, AnUnknownCategoryFailsTheWholePageAsUnreadable) {
    // The category "billing" is the only thing wrong with this page; the rest of the item is the
    // same as in the test above.
    a.server.on(
        "GET", kNotifications,
        ScriptedResponse::json(
            200, QJsonDocument(QJsonObject{
                     {"data", QJsonArray{notificationBody(QStringLiteral("n-1"), QStringLiteral("billing"),
                                                          QString())}},
                     {"meta", QJsonObject{{"lastPage", 1}, {"page", 1}, {"perPage", 20}, {"total", 1}}}})));

    // Unlike a bad link, an unknown category is not dropped or replaced: the caller gets a
    // decoding error and none of the items.
    EXPECT_THROW(await(a.api->listNotifications(1, 20, false)), coding::DecodingError);
}

TEST_F(InboxCalls, MarkingReadSendsEitherTheMessageOrAllAndReturnsTheUnreadCount) {
    a.server.on("GET", kNotifications + QStringLiteral("/unread-count"),
                dataResponse(200, QJsonObject{{"unread", 4}}));
    QJsonObject read = notificationBody(QStringLiteral("n-1"), QStringLiteral("account"), QString());
    // The body builder sets only the "read" flag; the time has to be added for the conversion to
    // have something to return.
    read.insert(QStringLiteral("readAt"), QStringLiteral("2027-05-02T10:00:00Z"));
    a.server.on("POST", kNotifications + QStringLiteral("/n-1/read"), dataResponse(200, read));
    a.server.on("POST", kNotifications + QStringLiteral("/n-9/read"),
                ScriptedResponse::problem(404, "not_found"));
    // One path serves both bulk calls, so the answers depend on the order of the calls below:
    // first the message, then all, then the failing one.
    a.server.sequence("POST", kNotifications + QStringLiteral("/read"),
                      {dataResponse(200, QJsonObject{{"unread", 3}}),
                       dataResponse(200, QJsonObject{{"unread", 0}}),
                       ScriptedResponse::problem(400, "validation_error")});

    EXPECT_EQ(await(a.api->getUnreadNotificationCount()), 4);
    const InboxNotification marked = await(a.api->markNotificationRead(QStringLiteral("n-1")));
    // These seconds are 2027-05-02T10:00:00Z, the readAt inserted above.
    EXPECT_EQ(marked.readAt, at(1'809'252'000));
    EXPECT_EQ(marked.category, NotificationCategory::account);
    EXPECT_EQ(errorOf<APIProblem>(a.api->markNotificationRead(QStringLiteral("n-9"))).status, 404);
    EXPECT_EQ(await(a.api->markNotificationsRead(QStringLiteral("msg-7"))), 3);
    EXPECT_EQ(await(a.api->markAllNotificationsRead()), 0);
    // The same call that has just succeeded now gets the third answer, which shows that a refusal
    // arrives as a problem and not as a count.
    EXPECT_EQ(errorOf<APIProblem>(a.api->markAllNotificationsRead()).status, 400);

    const auto bulk = a.server.requests("POST", kNotifications + QStringLiteral("/read"));
    ASSERT_EQ(bulk.size(), 3);
    // The body has either the message or "all", never both; comparing whole objects would catch an
    // extra key.
    EXPECT_EQ(bulk[0].json().object(), QJsonObject({{"messageId", "msg-7"}}));
    EXPECT_EQ(bulk[1].json().object(), QJsonObject({{"all", true}}));
    const auto one = a.server.requests("POST", kNotifications + QStringLiteral("/n-1/read"));
    ASSERT_EQ(one.size(), 1);
    // Marking a single notification says everything in its path, so nothing is in the body, yet
    // the request still has its idempotency key.
    EXPECT_TRUE(one[0].body.isEmpty());
    EXPECT_FALSE(one[0].header("Idempotency-Key").isEmpty());
}

TEST_F(InboxCalls, DeletionsAcceptOnlyNoContent) {
    // For both kinds of deletion a 204 is set against a 200. The second is a success by HTTP too,
    // but not the answer these calls are defined to get.
    a.server.on("DELETE", kNotifications + QStringLiteral("/n-1"), ScriptedResponse{204, {}, {}, {}});
    a.server.on("DELETE", kNotifications + QStringLiteral("/n-2"), dataResponse(200, QJsonObject{}));
    a.server.on("DELETE", kNotifications + QStringLiteral("/n-3"),
                ScriptedResponse::problem(404, "not_found"));
    a.server.on("DELETE", kInstallations + QStringLiteral("/pi-1"), ScriptedResponse{204, {}, {}, {}});
    a.server.on("DELETE", kInstallations + QStringLiteral("/pi-2"), dataResponse(200, QJsonObject{}));

    await(a.api->dismissNotification(QStringLiteral("n-1")));
    // A wrong success and a refusal reach the caller as different types: the 200 as an unexpected
    // response that names the case it wanted, the 404 below as an APIProblem.
    EXPECT_EQ(errorOf<api::UnexpectedResponseError>(a.api->dismissNotification(QStringLiteral("n-2")))
                  .expectedCase(),
              QStringLiteral("noContent"));
    EXPECT_EQ(errorOf<APIProblem>(a.api->dismissNotification(QStringLiteral("n-3"))).status, 404);
    await(a.api->removePushInstallation(QStringLiteral("pi-1")));
    EXPECT_EQ(errorOf<api::UnexpectedResponseError>(a.api->removePushInstallation(QStringLiteral("pi-2")))
                  .expectedCase(),
              QStringLiteral("noContent"));
}

TEST_F(InboxCalls, RegisteringSendsTheTokenAsHexAndTheShapedFields) {
    // One registration and the body it must produce. The name goes into the trace, so a failure
    // inside the loop tells which case it was.
    struct Case {
        const char* name;
        PushRegistration registration;
        QJsonObject expected; // the body without "locale"
    };
    // Forty characters, of which 32 may be sent: the expected version ends after "abcdefghi", the
    // 32nd character.
    const QString longVersion = QStringLiteral("2.4.0 (build 1234567890abcdefghijklmnop)");
    ASSERT_EQ(longVersion.size(), 40);
    // The cut falls on a skin-toned emoji (four UTF-16 units, one character): it stays whole.
    const QString emojiVersion = QStringLiteral("2.4.0 build 1234567890abcdefghi") +
                                 QString::fromUtf8("\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD") +
                                 QStringLiteral("xyz");
    // The token of the first case starts with a zero byte and contains 0xff, so lost leading zeros
    // or a sign error in the hex would show. An empty token is still sent, as an empty string,
    // while a missing device leaves its key out. In the last case 31 plain characters and the
    // emoji make 32 characters but 35 UTF-16 units, hence left(35).
    const QList<Case> cases{
        {"sandbox with a device",
         {QStringLiteral("inst-1"), QByteArray::fromHex("000fa0ff10"),
          QStringLiteral("com.hollin.corvanevpn"), true, longVersion, true, QStringLiteral("d-1")},
         {{"installationId", "inst-1"},
          {"token", "000fa0ff10"},
          {"topic", "com.hollin.corvanevpn"},
          {"environment", "sandbox"},
          {"appVersion", "2.4.0 (build 1234567890abcdefghi"},
          {"osPermission", true},
          {"deviceId", "d-1"},
          {"platform", "macos"}}},
        {"production without a device or token",
         {QStringLiteral("inst-2"), QByteArray(), QStringLiteral("com.hollin.corvanevpn"), false,
          QStringLiteral("2.4.0"), false, std::nullopt},
         {{"installationId", "inst-2"},
          {"token", ""},
          {"topic", "com.hollin.corvanevpn"},
          {"environment", "production"},
          {"appVersion", "2.4.0"},
          {"osPermission", false},
          {"platform", "macos"}}},
        {"a version cut by characters",
         {QStringLiteral("inst-3"), QByteArray::fromHex("01"), QStringLiteral("com.hollin.corvanevpn"), false,
          emojiVersion, true, std::nullopt},
         {{"installationId", "inst-3"},
          {"token", "01"},
          {"topic", "com.hollin.corvanevpn"},
          {"environment", "production"},
          {"appVersion", emojiVersion.left(35)},
          {"osPermission", true},
          {"platform", "macos"}}},
    };
    a.server.on("PUT", kInstallations,
                dataResponse(200, installationBody(QStringLiteral("pi-1"), QStringLiteral("web"))));

    // The cases share one server, so the loop looks at the last recorded request each time; the
    // earlier ones stay in the list.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(await(a.api->registerPushInstallation(c.registration)),
                  installation(QStringLiteral("pi-1"), PushPlatform::ios));
        QJsonObject sent = a.server.requests().last().json().object();
        // The locale depends on the computer that runs the test, so it is taken out of the body
        // and checked only for being there and not too long. What remains can then be compared
        // exactly.
        const QString locale = sent.take(QStringLiteral("locale")).toString();
        EXPECT_FALSE(locale.isEmpty());
        EXPECT_LE(locale.size(), 35);
        EXPECT_EQ(sent, c.expected);
    }
}

TEST_F(InboxCalls, TheLocaleGoesAsTheFullLanguageTagWithItsRegion) {
    a.server.on("PUT", kInstallations,
                dataResponse(200, installationBody(QStringLiteral("pi-1"), QStringLiteral("web"))));
    const PushRegistration registration{QStringLiteral("inst-1"),
                                        QByteArray::fromHex("01"),
                                        QStringLiteral("com.hollin.corvanevpn"),
                                        false,
                                        QStringLiteral("2.4.0"),
                                        true,
                                        std::nullopt};
    // The region must be sent even where it is the usual one for the language, as in en-US or
    // de-DE. The script appears only for Serbian, which is written in two, and then stands between
    // language and region.
    const std::pair<QLocale, const char*> cases[] = {
        {QLocale(QLocale::English, QLocale::UnitedStates), "en-US"},
        {QLocale(QLocale::German, QLocale::Germany), "de-DE"},
        {QLocale(QLocale::Portuguese, QLocale::Brazil), "pt-BR"},
        {QLocale(QLocale::French, QLocale::Canada), "fr-CA"},
        {QLocale(QLocale::Serbian, QLocale::LatinScript, QLocale::Serbia), "sr-Latn-RS"},
    };
    for (const auto& [locale, tag] : cases) {
        SCOPED_TRACE(tag);
        // It needs a name: an unnamed object would be destroyed at the end of this statement,
        // before the registration below is made.
        const test::ScopedLocale scoped(locale);
        await(a.api->registerPushInstallation(registration));
        EXPECT_EQ(a.server.requests().last().json().object().value(QStringLiteral("locale")).toString(),
                  QString::fromLatin1(tag));
    }
}

TEST_F(InboxCalls, InstallationsAreListedInOrderAndSwitchedOneByOne) {
    // The first list has one installation for each platform the test knows, the second none, so
    // the empty case is covered by simply asking again.
    a.server.sequence(
        "GET", kInstallations,
        {dataResponse(
             200, QJsonObject{{"items",
                               QJsonArray{installationBody(QStringLiteral("pi-1"), QStringLiteral("macos")),
                                          installationBody(QStringLiteral("pi-2"), QStringLiteral("android")),
                                          installationBody(QStringLiteral("pi-3"), QStringLiteral("web"))}}}),
         dataResponse(200, QJsonObject{{"items", QJsonArray{}}})});
    // The builder gives an enabled installation, so the false that the caller sees below can only
    // come from this changed answer.
    QJsonObject switchedOff = installationBody(QStringLiteral("pi-2"), QStringLiteral("android"));
    switchedOff.insert(QStringLiteral("enabled"), false);
    a.server.on("PATCH", kInstallations + QStringLiteral("/pi-2"), dataResponse(200, switchedOff));
    a.server.on("PATCH", kInstallations + QStringLiteral("/pi-9"),
                ScriptedResponse::problem(404, "not_found"));

    // Lists compare item by item, so this checks the order as well as the values.
    EXPECT_EQ(await(a.api->listPushInstallations()),
              (QList<PushInstallation>{installation(QStringLiteral("pi-1"), PushPlatform::macos),
                                       installation(QStringLiteral("pi-2"), PushPlatform::android),
                                       installation(QStringLiteral("pi-3"), PushPlatform::ios)}));
    EXPECT_TRUE(await(a.api->listPushInstallations()).isEmpty());
    EXPECT_FALSE(await(a.api->updatePushInstallation(QStringLiteral("pi-2"), false)).enabled);
    EXPECT_EQ(errorOf<APIProblem>(a.api->updatePushInstallation(QStringLiteral("pi-9"), true)).status, 404);

    // onlyRequest() also fails when the switch was sent twice. The body has the one changed field
    // and nothing else of the installation.
    EXPECT_EQ(onlyRequest(a, "PATCH", kInstallations + QStringLiteral("/pi-2")).json().object(),
              QJsonObject({{"enabled", false}}));
    EXPECT_EQ(onlyRequest(a, "PATCH", kInstallations + QStringLiteral("/pi-9")).json().object(),
              QJsonObject({{"enabled", true}}));
}

TEST_F(InboxCalls, PushPreferencesAreTheFourPushFlagsAndOnlyThoseAreSent) {
    // The e-mail and news flags are set where the push flags are not: none of them may leak in.
    a.server.on("GET", QStringLiteral("/v1/me"),
                dataResponse(200, userWithNotifications({{"securityPush", true},
                                                         {"renewalPush", true},
                                                         {"accountPush", false},
                                                         {"announcementsPush", false},
                                                         {"securityEmail", false},
                                                         {"renewalEmail", false},
                                                         {"productNews", true},
                                                         {"renewalWhatsapp", true}})));
    // The first answer differs on purpose from what will be asked: security stays on although it
    // is switched off, and renewal comes back off although it is switched on.
    a.server.sequence(
        "PATCH", QStringLiteral("/v1/me"),
        {dataResponse(200, userWithNotifications({{"securityPush", true}, {"announcementsPush", true}})),
         ScriptedResponse::problem(409, "conflict")});

    // The order is security, account, renewal, announcements. Security and renewal are on in the
    // answer, so the result is true, false, true, false.
    EXPECT_EQ(await(a.api->pushPreferences()), (PushPreferences{true, false, true, false}));
    // The service keeps security on whatever is asked; the caller sees what it stored.
    EXPECT_EQ(await(a.api->updatePushPreferences(false, false, true, true)),
              (PushPreferences{true, false, false, true}));
    // An empty optional means that the switch is left as it is, so only the account flag, the
    // second argument, may be sent.
    EXPECT_EQ(
        errorOf<APIProblem>(a.api->updatePushPreferences(std::nullopt, true, std::nullopt, std::nullopt))
            .status,
        409);

    const auto updates = a.server.requests("PATCH", QStringLiteral("/v1/me"));
    ASSERT_EQ(updates.size(), 2);
    // All four switches were given, so all four are sent, those that are false included. The names
    // must match the arguments in order: false, false, true, true.
    EXPECT_EQ(updates[0].json().object(),
              QJsonObject({{"notifications", QJsonObject{{"securityPush", false},
                                                         {"accountPush", false},
                                                         {"renewalPush", true},
                                                         {"announcementsPush", true}}}}));
    EXPECT_EQ(updates[1].json().object(),
              QJsonObject({{"notifications", QJsonObject{{"accountPush", true}}}}))
        << "only the switch given";
}

TEST_F(InboxCalls, ASuccessOtherThanOkIsUnexpected) {
    // A 204 counts as a success in HTTP but has no body to read the count from.
    a.server.on("GET", kNotifications + QStringLiteral("/unread-count"), ScriptedResponse{204, {}, {}, {}});

    const auto error = errorOf<api::UnexpectedResponseError>(a.api->getUnreadNotificationCount());
    EXPECT_EQ(error.expectedCase(), QStringLiteral("ok"));
    // The error keeps the status that did arrive next to the case that was expected, so a caller
    // can tell what went wrong.
    EXPECT_EQ(error.statusCode(), 204);
}
