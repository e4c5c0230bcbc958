// A crash note is read back from disk on the next start, whatever a crash or another program
// left there: any bytes end in an event or nothing, never in a crash or an exception, and an event
// leaves without the person's home folder or login name in any of its texts.

#include "CrashReporter/CrashEvent.h"
#include "CrashReporter/CrashScrub.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <cstdio>
#include <cstdlib>

using namespace corvane::platform::crash;

namespace {

const PersonalNames kNames{QStringLiteral("/home/fuzzer"), QStringLiteral("fuzzer")};

[[noreturn]] void fault(const char* what, const QString& detail) {
    std::fprintf(stderr, "%s %s\n", what, detail.toUtf8().constData());
    std::abort();
}

void check(const QString& text) {
    static const QRegularExpression name(QStringLiteral("(?<![A-Za-z0-9])fuzzer(?![A-Za-z0-9])"),
                                         QRegularExpression::CaseInsensitiveOption);
    if (text.contains(kNames.home))
        fault("the home folder left in:", text);
    if (name.match(text).hasMatch())
        fault("the login name left in:", text);
}

void checkAll(const QJsonValue& value) {
    if (value.isString()) {
        check(value.toString());
    } else if (value.isArray()) {
        for (const QJsonValue& element : value.toArray())
            checkAll(element);
    } else if (value.isObject()) {
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it) {
            check(it.key());
            checkAll(it.value());
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<CrashEvent> event = CrashEvent::fromCrashNote(bytes);
    if (!event)
        return 0;
    CrashEvent filled = *event;
    // What the reporter and a hook may add, from the same bytes.
    filled.serverName = QString::fromUtf8(bytes.left(64));
    filled.contexts = QJsonObject{{QStringLiteral("os"), QString::fromUtf8(bytes.right(64))}};
    const CrashEvent sent = withoutPersonalDetails(std::move(filled), kNames);
    checkAll(sent.toJson());
    (void)QJsonDocument(sent.toJson()).toJson(QJsonDocument::Compact);
    return 0;
}
