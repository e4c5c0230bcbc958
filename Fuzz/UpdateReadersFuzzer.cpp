// The update feed reader and the version-answer reader are total: any bytes end in a value or
// in nothing, never in a crash, an exception or unbounded work. What they return keeps its
// promises: feed items have a build and an absolute archive address, a signature is empty or
// 64 bytes, and the chosen update is signed and newer than the running build.

#include "Shell/AppVersions.h"
#include "Updater/AppcastFeed.h"
#include "Updater/VersionOrder.h"

#include <cstdio>
#include <cstdlib>

using namespace corvane;
using namespace corvane::platform;

namespace {

[[noreturn]] void fault(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

void checkFeed(const QByteArray& bytes) {
    const auto feed = updater::AppcastFeed::fromXml(bytes);
    if (!feed)
        return;
    for (const updater::UpdateItem& item : feed->items) {
        if (item.version.isEmpty() || item.displayVersion.isEmpty())
            fault("an item without a build or a display version");
        if (!item.archiveURL.isValid() || item.archiveURL.isRelative())
            fault("an item without an absolute archive address");
        if (!item.signature.isEmpty() && item.signature.size() != 64)
            fault("a signature that is not 64 bytes");
    }
    for (const QString& running : {QStringLiteral("0"), QStringLiteral("100"), QStringLiteral("1.10")}) {
        const auto best = feed->bestUpdate(running);
        if (best && (!best->isSigned() || compareVersions(best->version, running) <= 0))
            fault("an unsigned or older update was chosen");
    }
}

void checkVersions(const QByteArray& bytes) {
    const auto versions = AppVersions::fromResponseBody(bytes);
    if (!versions)
        return;
    // What reads, written back in its envelope, reads the same.
    const QByteArray again = QByteArrayLiteral("{\"data\":{\"minBuild\":") +
                             QByteArray::number(versions->minBuild) + QByteArrayLiteral(",\"latestBuild\":") +
                             QByteArray::number(versions->latestBuild) + "}}";
    if (AppVersions::fromResponseBody(again) != versions)
        fault("a version answer that does not read back");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    checkFeed(bytes);
    checkVersions(bytes);
    // Any two halves order consistently both ways.
    const QString text = QString::fromUtf8(bytes);
    const QString a = text.left(text.size() / 2), b = text.mid(text.size() / 2);
    const int forward = compareVersions(a, b), backward = compareVersions(b, a);
    if ((forward > 0) - (forward < 0) != -((backward > 0) - (backward < 0)))
        fault("the version order is not antisymmetric");
    return 0;
}
