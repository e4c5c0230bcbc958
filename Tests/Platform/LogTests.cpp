/*
 * Checks what Logger really hands to Qt's logging: which values are masked, how placeholders are
 * filled and which category is used. Qt's message handler is a plain function without a context
 * argument, so the file-level pointers lead it to the lists of the LogCapture alive at the time.
 */
#include "Log/Logger.h"

#include <gtest/gtest.h>

#include <QStringList>

using namespace corvane::platform;

namespace {

QStringList* captured = nullptr;
QStringList* capturedCategories = nullptr;

void capture(QtMsgType, const QMessageLogContext& context, const QString& message) {
    if (captured)
        captured->append(message);
    if (capturedCategories)
        capturedCategories->append(QString::fromUtf8(context.category));
}

// Lives for one test. The lists are connected before the handler goes in and the old handler is
// back before they are disconnected, so no message finds a dangling pointer. Only one may exist at
// a time, because a second would take over the shared pointers and clear them when it ends.
struct LogCapture {
    QStringList messages;
    QStringList categories;
    QtMessageHandler previous;
    LogCapture() {
        captured = &messages;
        capturedCategories = &categories;
        previous = qInstallMessageHandler(capture);
    }
    ~LogCapture() {
        qInstallMessageHandler(previous);
        captured = nullptr;
        capturedCategories = nullptr;
    }
};

} // namespace

TEST(Logger, PrivateValuesNeverReachTheOutput) {
    LogCapture log;
    const Logger logger(QStringLiteral("com.hollin.corvanevpn"), QStringLiteral("sign-in"));
    const QString token = QStringLiteral("rt_9f8e7d6c5b4a");
    const QString email = QStringLiteral("ada@example.com");

    // The second string carries no marking and must come out masked all the same: strings are
    // private unless made public, while the bare number 3 below is shown.
    logger.info("Refreshed with %1 for %2", {privateValue(token), email});
    logger.error("Failed %1 times for %2", {3, publicValue(QStringLiteral("device-42"))});
    logger.debug("Code %1", {privateValue(123456)});

    const QString all = log.messages.join(QLatin1Char('\n'));
    EXPECT_FALSE(all.contains(token));
    EXPECT_FALSE(all.contains(email));
    EXPECT_FALSE(all.contains(QStringLiteral("123456")));
    EXPECT_EQ(log.messages.value(0), QStringLiteral("Refreshed with <private> for <private>"));
    EXPECT_EQ(log.messages.value(1), QStringLiteral("Failed 3 times for device-42"));
    EXPECT_EQ(log.categories.value(0), QStringLiteral("com.hollin.corvanevpn.sign-in"));
}

TEST(Logger, ComposeReplacesOnlyKnownPlaceholders) {
    struct Case {
        const char* format;
        QString expected;
    };
    // Two values are supplied, so %3 has none and stays. "%10" must not be read as %1 followed by
    // a zero, which would give "a0".
    const Case cases[] = {
        {"%1 of %2", QStringLiteral("a of 2")},
        {"%2 before %1", QStringLiteral("2 before a")},
        {"100% sure, %3 stays", QStringLiteral("100% sure, %3 stays")},
        {"%10", QStringLiteral("%10")},
        {"", QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Logger::compose(QString::fromUtf8(c.format), {publicValue(QStringLiteral("a")), 2}),
                  c.expected)
            << c.format;
}

TEST(Logger, ValuesOfOneLoggerDoNotLeakIntoAnother) {
    LogCapture log;
    const Logger a(QStringLiteral("s"), QStringLiteral("one"));
    const Logger b(QStringLiteral("s"), QStringLiteral("one"));
    // Equal names must lead to the very same category object, hence the comparison of addresses.
    EXPECT_EQ(&a.loggingCategory(), &b.loggingCategory());
    a.warning("plain");
    EXPECT_EQ(log.messages, QStringList{QStringLiteral("plain")});
}
