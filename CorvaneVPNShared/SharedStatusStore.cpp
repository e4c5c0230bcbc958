/*
 * Moves the status through the app group's defaults as JSON. write() encodes and stores, read()
 * loads and decodes, and both look the suite up through defaults() first. They share one key and
 * one coding, which must change together on both sides.
 */
#include "SharedStatusStore.h"

#include "Bundle/Bundle.h"
#include "Defaults/Defaults.h"

namespace corvane {

platform::Defaults* SharedStatusStore::defaults() {
    const auto group = platform::Bundle::main().string(QStringLiteral("CorvaneVPNAppGroup"));
    if (!group || group->isEmpty())
        return nullptr;
    return platform::Defaults::suite(*group);
}

SharedStatus SharedStatusStore::read() {
    platform::Defaults* suite = defaults();
    if (!suite)
        return SharedStatus::signedOut();
    const auto data = suite->data(key);
    if (!data)
        return SharedStatus::signedOut();
    try {
        return coding::decodeJsonBytes<SharedStatus>(*data, coding::platformDefaultCoding);
    } catch (const coding::DecodingError&) {
        return SharedStatus::signedOut();
    }
}

void SharedStatusStore::write(const SharedStatus& status) {
    platform::Defaults* suite = defaults();
    if (!suite)
        return;
    try {
        suite->set(coding::encodeJsonBytes(status, coding::platformDefaultCoding), key);
    } catch (const coding::EncodingError&) {
        // With the key gone, read() returns signedOut() instead of an outdated earlier status.
        suite->removeObject(key);
    }
}

} // namespace corvane
