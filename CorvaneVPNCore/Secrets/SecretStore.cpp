#include "Secrets/SecretStore.h"

#include <QStringDecoder>

namespace corvane {

std::optional<QString> SecretStore::readString(Secret secret) const {
    const std::optional<QByteArray> data = read(secret);
    if (!data)
        return std::nullopt;
    // Strict: bytes that are not UTF-8 read as absent, never as replacement characters. A leading
    // byte-order mark is kept so that the text is exactly what was written.
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString text = decoder.decode(*data);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

void SecretStore::writeString(const QString& text, Secret secret) {
    write(text.toUtf8(), secret);
}

} // namespace corvane
