// The saved tunnel configurations (the VPN preferences file) may be damaged or written by someone
// else: any bytes end in configurations or in the preferences' own error, never in a crash or
// another exception, and each configuration loads again as it was listed.

#include <TunnelProvider/TunnelProviderError.h>
#include <TunnelProvider/VPNPreferences.h>

#include "ScratchFolder.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QSet>

#include <cstdio>
#include <cstdlib>

using namespace corvane::platform;

namespace {

[[noreturn]] void fault(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString path = QDir(scratchFolder()).filePath(QStringLiteral("vpn-preferences.json"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            fault("can't write the preferences file");
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    const VPNPreferences preferences(path);
    QList<std::shared_ptr<TunnelProviderManager>> managers;
    try {
        managers = preferences.loadAllFromPreferences();
    } catch (const TunnelProviderError&) {
        return 0; // the driver reports the preferences as unreadable
    }
    QSet<QUuid> seen;
    for (const std::shared_ptr<TunnelProviderManager>& listed : managers) {
        // A damaged file may name one configuration twice; the first one counts.
        if (seen.contains(listed->identifier))
            continue;
        seen.insert(listed->identifier);
        TunnelProviderManager loaded;
        loaded.identifier = listed->identifier;
        try {
            preferences.loadFromPreferences(loaded);
        } catch (const TunnelProviderError&) {
            fault("a listed configuration doesn't load");
        }
        if (!(loaded == *listed))
            fault("a configuration loads differently from its listing");
    }
    return 0;
}
