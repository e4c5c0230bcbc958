/*
 * Holds the fixed table of shipped components and finds the licence text for an entry. A selected
 * name goes through selected() to its entry, and from there through text() to a file in the
 * bundle, with the short summary standing in when that file cannot be used. Nothing is kept
 * between calls.
 */
#include "Views/Licences/Licences.h"

#include "Bundle/Bundle.h"

#include <QFile>
#include <QStringDecoder>

namespace corvane {

// The name doubles as the key for selected(), so it has to be unique. The last field leaves out
// the extension, which text() adds.
QList<OpenSourceLicence> Licences::all() {
    const QString ofl = QStringLiteral("SIL Open Font License");
    return {
        {QStringLiteral("Qt"), QStringLiteral("GNU LGPL 3.0, The Qt Company"), QStringLiteral("LGPL-3.0-Qt")},
        // The web pages' engine, and the browser it is built from with that browser's own parts.
        {QStringLiteral("Qt WebEngine"), QStringLiteral("GNU LGPL 3.0, The Qt Company"),
         QStringLiteral("LGPL-3.0-QtWebEngine")},
        {QStringLiteral("Chromium"),
         QStringLiteral("BSD 3-Clause, The Chromium Authors, and the licences of its third-party parts"),
         QStringLiteral("BSD-3-Clause-Chromium")},
        {QStringLiteral("QCoro"), QStringLiteral("MIT, Daniel Vrátil"), QStringLiteral("MIT-QCoro")},
        {QStringLiteral("OpenSSL"), QStringLiteral("Apache 2.0, the OpenSSL Project"),
         QStringLiteral("Apache-2.0-OpenSSL")},
        {QStringLiteral("libsodium"), QStringLiteral("ISC, Frank Denis"), QStringLiteral("ISC-libsodium")},
        {QStringLiteral("ICU"), QStringLiteral("Unicode License, Unicode, Inc."),
         QStringLiteral("Unicode-ICU")},
        {QStringLiteral("libqrencode"), QStringLiteral("GNU LGPL 2.1, Kentaro Fukuchi"),
         QStringLiteral("LGPL-2.1-libqrencode")},
        {QStringLiteral("libfido2"), QStringLiteral("BSD 2-Clause, Yubico AB"),
         QStringLiteral("BSD-2-Clause-libfido2")},
        {QStringLiteral("Space Mono"), ofl, QStringLiteral("OFL-SpaceMono")},
        {QStringLiteral("Inter"), ofl, QStringLiteral("OFL-Inter")},
        {QStringLiteral("Geist Mono"), ofl, QStringLiteral("OFL-GeistMono")},
        {QStringLiteral("Noto Color Emoji"), ofl, QStringLiteral("OFL-NotoColorEmoji")},
        {QStringLiteral("Phosphor Icons"), QStringLiteral("MIT, Phosphor Icons"),
         QStringLiteral("MIT-Phosphor")},
    };
}

// A valid but empty file gives an empty text, not the summary.
QString Licences::text(const OpenSourceLicence& licence, const platform::Bundle& bundle) {
    const auto path = bundle.pathForResource(licence.file, QStringLiteral("txt"));
    if (!path)
        return licence.summary;
    QFile file(*path);
    if (!file.open(QIODevice::ReadOnly))
        return licence.summary;
    // Stateless makes a character cut off at the end of the file an error, instead of holding it
    // back for more input.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // Storing the result as a QString runs the decoding, so hasError() has something to report
    // only after this line.
    const QString decoded = decoder(file.readAll());
    return decoder.hasError() ? licence.summary : decoded;
}

std::optional<OpenSourceLicence> Licences::selected(const std::optional<QString>& selection) {
    if (!selection)
        return std::nullopt;
    // The match is exact: "Qt" does not find "Qt WebEngine".
    for (const OpenSourceLicence& licence : all())
        if (licence.name == *selection)
            return licence;
    return std::nullopt;
}

} // namespace corvane
