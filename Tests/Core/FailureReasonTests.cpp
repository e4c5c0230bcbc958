/*
 * Checks that failure reasons keep their raw values, their order and their user-facing texts, and
 * that service problems are turned into the right reason. The table of expected rows is walked by
 * index beside the list of cases, so a new, moved or reworded case needs the same change in both
 * places. The JSON test relies on the same raw values, read and written as bare strings. The last
 * test builds problems from a type and a status and sends each through two mapping functions,
 * whose answers differ for a single pair.
 */
#include "Coding/Json.h"
#include "Problems/APIProblem.h"
#include "Problems/FailureReason.h"

#include <gtest/gtest.h>

#include <QSet>

using namespace corvane;

namespace {

// One expected case. The raw value is converted from Latin-1 and the three display texts from
// UTF-8 when they are compared, so a display text may hold characters that a raw value may not.
struct Row {
    FailureReason reason;
    // The raw value need not follow the enumerator's name: phoneRequired is stored as
    // "phone_unverified", so it can't be derived from the name.
    const char* raw;
    const char* title;
    const char* message;
    const char* action;
};

// The cases in order with their exact texts.
const Row kTable[] = {
    {FailureReason::planExpired, "plan_expired", "Access has ended",
     "This user no longer has VPN access. Check your profile on the web, then reconnect.", "Try again"},
    {FailureReason::deviceLimit, "device_limit", "Too many devices",
     "Your plan's device slots are full. Remove a device you no longer use, then try again.",
     "Manage devices"},
    {FailureReason::dataAllowanceExhausted, "data_allowance_exhausted", "You've used your free data",
     "Your VPN is off, so this computer is no longer protected by CorvaneVPN. Your data comes back on your "
     "reset "
     "date, or upgrade for no data limit.",
     "See plans"},
    {FailureReason::locationNotIncluded, "location_not_included", "That's on paid plans",
     "Free includes the locations marked Free. Choose one of those, or upgrade for every location.",
     "Choose location"},
    {FailureReason::freePoolFull, "free_pool_full", "Free servers are busy",
     "Try again soon, or upgrade to connect now.", "See plans"},
    {FailureReason::phoneRequired, "phone_unverified", "Verify your phone number",
     "Free needs a verified phone number on your profile. Add one in your dashboard, then try again.",
     "Open dashboard"},
    {FailureReason::locationUnavailable, "location_unavailable", "Location unavailable",
     "No server is running there for you right now. Choose another location.", "Choose location"},
    {FailureReason::deviceRemoved, "device_removed", "This computer was signed out",
     "This computer was removed from your profile. Sign in again to use it.", "Sign in"},
    {FailureReason::extensionNotApproved, "extension_not_approved", "Allow the CorvaneVPN extension",
     "Your desktop needs your permission to run the CorvaneVPN tunnel extension.", "Open Settings"},
    {FailureReason::vpnPermissionDenied, "vpn_permission_denied", "Allow the VPN configuration",
     "Your desktop needs your permission to add CorvaneVPN's VPN configuration.", "Open Settings"},
    {FailureReason::noNetwork, "no_network", "No internet connection",
     "Connect to Wi-Fi or Ethernet, and CorvaneVPN will reconnect.", "Try again"},
    {FailureReason::handshakeTimeout, "handshake_timeout", "Couldn't reach the server",
     "The server didn't answer. Check your network or choose another location.", "Try again"},
    {FailureReason::configExpired, "config_expired", "Connection needs refreshing",
     "Open CorvaneVPN to fetch a fresh connection.", "Try again"},
    {FailureReason::signedOut, "signed_out", "Signed out", "Sign in again to keep using CorvaneVPN.",
     "Sign in"},
    {FailureReason::serviceUnavailable, "service_unavailable", "CorvaneVPN isn't responding",
     "Couldn't get a connection from CorvaneVPN. Try again in a minute.", "Try again"},
    {FailureReason::tunnelStartFailed, "tunnel_start_failed", "Couldn't start the VPN",
     "CorvaneVPN's tunnel extension couldn't start. Try again, or reinstall CorvaneVPN if it keeps "
     "happening.",
     "Try again"},
};

// The title is the same for each problem, so a difference between two results can come only from
// the type or the status.
APIProblem problem(const char* type, qint64 status) {
    return APIProblem(QString::fromLatin1(type), QStringLiteral("Title"), status);
}

} // namespace

TEST(FailureReason, EveryCaseHasItsRawValueAndExactTexts) {
    const QList<FailureReason> cases = allCases<FailureReason>();
    // This has to be an ASSERT, because the loop below indexes kTable by the position in cases and
    // would run past its end if the enum had more cases than the table.
    ASSERT_EQ(cases.size(), qsizetype(std::size(kTable)));
    QSet<FailureReason> distinct;
    for (qsizetype i = 0; i < cases.size(); ++i) {
        const Row& row = kTable[i];
        EXPECT_EQ(cases[i], row.reason) << "case order at " << i;
        EXPECT_EQ(rawValue(row.reason), QString::fromLatin1(row.raw));
        // The way back from the text gives an optional, so an unknown raw value shows up here as a
        // mismatch with the reason, not as a crash.
        EXPECT_EQ(fromRawValue<FailureReason>(QString::fromLatin1(row.raw)), row.reason) << row.raw;
        EXPECT_EQ(title(row.reason), QString::fromUtf8(row.title)) << row.raw;
        EXPECT_EQ(message(row.reason), QString::fromUtf8(row.message)) << row.raw;
        EXPECT_EQ(actionLabel(row.reason), QString::fromUtf8(row.action)) << row.raw;
        // Long texts in the table are joined from several literals, where a space is easily
        // doubled or left at an end. The check runs on the texts the program returns, so a slip
        // copied into both places is still caught.
        for (const QString& text : {title(row.reason), message(row.reason), actionLabel(row.reason)}) {
            EXPECT_FALSE(text.contains(QStringLiteral("  ")) || text.startsWith(QLatin1Char(' ')) ||
                         text.endsWith(QLatin1Char(' ')))
                << row.raw;
        }
        // The set keeps one copy of each reason, so a case listed twice makes it smaller than the
        // list.
        distinct.insert(row.reason);
    }
    EXPECT_EQ(distinct.size(), cases.size());
}

// Matching is by exact text: no trimming, no folding of case, and no enumerator name in place of
// the raw value, as "phone_required" shows.
TEST(FailureReason, OnlyExactRawValuesMakeAReason) {
    for (const char* text :
         {"phone_required", "PLAN_EXPIRED", "Plan_expired", "", " plan_expired", "plan_expired "})
        EXPECT_EQ(fromRawValue<FailureReason>(QString::fromLatin1(text)), std::nullopt) << '"' << text << '"';
}

TEST(FailureReason, CodesAsABareRawValueInJSON) {
    using coding::decodeJsonBytes;
    // The inner quotes belong to the JSON: the document is a single string, with no object around
    // it.
    EXPECT_EQ(decodeJsonBytes<FailureReason>(R"("plan_expired")"), FailureReason::planExpired);
    EXPECT_EQ(coding::encodeJsonBytes(FailureReason::phoneRequired), QByteArray(R"("phone_unverified")"));
    // A number is not taken as a case index and null is not taken as an absent reason; both throw,
    // just as an unknown text does.
    for (const char* json : {R"("PLAN_EXPIRED")", R"("")", R"("phoneRequired")", "3", "null"})
        EXPECT_THROW(decodeJsonBytes<FailureReason>(json), coding::DecodingError) << json;
}

// Statuses are mixed on purpose, such as device_limit with 404, to show that they don't sway the
// result. The exception is not_found, which the config mapping reads as deviceRemoved with 404 but
// as nothing with 410.
TEST(FailureReason, AProblemMapsByItsTypeAlone) {
    struct Case {
        const char* type;
        qint64 status;
        // Expected from failureReasonFromProblem; nullopt means that the problem stands for no
        // failure reason.
        std::optional<FailureReason> reason;
        // Expected from failureReasonFromConfigProblem for the same problem.
        std::optional<FailureReason> configReason;
    };
    using R = FailureReason;
    // Several types may lead to one reason: payment_failed gives planExpired just as plan_expired
    // does, and no_ip_capacity gives locationUnavailable. Having a reason's raw value as its type
    // is not enough, as the last three rows show.
    const Case cases[] = {
        {"plan_expired", 402, R::planExpired, R::planExpired},
        {"payment_failed", 402, R::planExpired, R::planExpired},
        {"device_limit", 404, R::deviceLimit, R::deviceLimit},
        {"data_allowance_exhausted", 403, R::dataAllowanceExhausted, R::dataAllowanceExhausted},
        {"location_not_included", 403, R::locationNotIncluded, R::locationNotIncluded},
        {"free_pool_full", 503, R::freePoolFull, R::freePoolFull},
        {"phone_unverified", 403, R::phoneRequired, R::phoneRequired},
        {"location_unavailable", 503, R::locationUnavailable, R::locationUnavailable},
        {"no_ip_capacity", 409, R::locationUnavailable, R::locationUnavailable},
        {"unauthorized", 403, R::signedOut, R::signedOut},
        {"not_found", 404, std::nullopt, R::deviceRemoved},
        {"not_found", 410, std::nullopt, std::nullopt},
        {"Not_found", 404, std::nullopt, std::nullopt},
        {"http_401", 401, std::nullopt, std::nullopt},
        {"http_404", 404, std::nullopt, std::nullopt},
        {"Unauthorized", 401, std::nullopt, std::nullopt},
        {"phone_required", 403, std::nullopt, std::nullopt},
        // Reasons of the engine and the tunnel never come from the service.
        {"device_removed", 410, std::nullopt, std::nullopt},
        {"handshake_timeout", 504, std::nullopt, std::nullopt},
        {"service_unavailable", 503, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(failureReasonFromProblem(problem(c.type, c.status)), c.reason) << c.type << " " << c.status;
        EXPECT_EQ(failureReasonFromConfigProblem(problem(c.type, c.status)), c.configReason)
            << c.type << " " << c.status;
    }
}
