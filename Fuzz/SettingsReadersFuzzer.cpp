// Settings files and the shared status are read from disk, where another process, an older
// version or damage may have left anything: any bytes end in values (every typed reader answering)
// or in nothing, never in a crash, another exception or an undefined conversion; a shared status
// that reads is written and read back equal.

#include "SharedStatus.h"

#include "Coding/Json.h"

#include <Defaults/Defaults.h>

#include "ScratchFolder.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <cstdio>
#include <cstdlib>

using namespace corvane;

namespace {

[[noreturn]] void fault(const char* what, const QByteArray& detail = {}) {
    std::fprintf(stderr, "%s %s\n", what, detail.constData());
    std::abort();
}

// As a suite reads its file, then every key through every reader.
void readSettingsFile(const QByteArray& bytes) {
    const QString path = QDir(scratchFolder()).filePath(QStringLiteral("fuzz.defaults"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            fault("can't write the settings file");
        file.write(bytes);
    }
    const platform::Defaults suite(QStringLiteral("fuzz"), path);
    const QVariantMap values = suite.dictionaryRepresentation();
    for (auto it = values.begin(); it != values.end(); ++it) {
        const QString& key = it.key();
        (void)suite.object(key);
        (void)suite.string(key);
        (void)suite.data(key);
        (void)suite.date(key);
        (void)suite.array(key);
        (void)suite.dictionary(key);
        (void)suite.boolean(key);
        (void)suite.integer(key);
        (void)suite.doubleValue(key);
    }
}

// As SharedStatusStore::read() reads the status: a decoding error means signed out.
void readSharedStatus(const QByteArray& bytes) {
    std::optional<SharedStatus> status;
    try {
        status = coding::decodeJsonBytes<SharedStatus>(bytes, coding::platformDefaultCoding);
    } catch (const coding::DecodingError&) {
        return;
    }
    QByteArray written;
    try {
        written = coding::encodeJsonBytes(*status, coding::platformDefaultCoding);
    } catch (const coding::EncodingError&) {
        return; // the store removes what it can't write
    }
    if (coding::decodeJsonBytes<SharedStatus>(written, coding::platformDefaultCoding) != *status)
        fault("a shared status read back differently:", written);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    readSettingsFile(bytes);
    readSharedStatus(bytes);
    return 0;
}
