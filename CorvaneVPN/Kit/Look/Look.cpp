#include "Kit/Look/Look.h"

#include "Bundle/Bundle.h"
#include "FontManager/FontManager.h"

#include <QFileInfo>
#include <QFontDatabase>
#include <QHash>
#include <QRegularExpression>

#include <algorithm>

namespace corvane::Look {

QString monoFamily() {
    return QStringLiteral("Geist Mono");
}

namespace {

// The files of the face of that weight, registered on its first use rather than at the start: most
// windows draw no monospaced text, and those that do use one or two of its weights. A face whose
// files were removed since is registered again.
void registerMonoFace(int weightNumber) {
    static QHash<int, QList<int>> registered; // weight -> application font ids
    const QList<int> ids = registered.value(weightNumber);
    if (!ids.isEmpty() && std::all_of(ids.cbegin(), ids.cend(), [](int id) {
            return !QFontDatabase::applicationFontFamilies(id).isEmpty();
        }))
        return;
    const QStringList files = monoFaceFiles(
        monoFontFiles(platform::Bundle::main().pathsForResources(QStringLiteral("ttf"))), weightNumber);
    if (!files.isEmpty())
        registered.insert(weightNumber, platform::FontManager::registerFontFiles(files).ids);
}

} // namespace

QFont mono(qreal size, Font::Weight weight) {
    registerMonoFace(Font::weightNumber(weight));
    QFont font(monoFamily());
    font.setPixelSize(qMax(1, qRound(size)));
    font.setWeight(QFont::Weight(Font::weightNumber(weight)));
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0);
    return font;
}

QStringList monoFontFiles(const QStringList& resourceFiles) {
    QStringList kept;
    for (const QString& file : resourceFiles) {
        if (QFileInfo(file).fileName().startsWith(QStringLiteral("GeistMono"), Qt::CaseSensitive))
            kept.append(file);
    }
    return kept;
}

QStringList monoFaceFiles(const QStringList& monoFiles, int weightNumber) {
    static const QRegularExpression weighed(QStringLiteral("^[^_]*_(\\d{3})"));
    QStringList kept;
    for (const QString& file : monoFiles) {
        const QString name = QFileInfo(file).fileName();
        const QRegularExpressionMatch match = weighed.match(name);
        if (!match.hasMatch() ||
            (match.captured(1).toInt() == weightNumber && !name.contains(QStringLiteral("Italic"))))
            kept.append(file);
    }
    return kept;
}

void registerFonts() {
    platform::FontManager::registerFontFiles(
        monoFontFiles(platform::Bundle::main().pathsForResources(QStringLiteral("ttf"))));
}

} // namespace corvane::Look
