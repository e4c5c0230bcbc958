#include "Kit/Look/Look.h"

#include "Bundle/Bundle.h"
#include "FontManager/FontManager.h"

#include <QFileInfo>
#include <QHash>

#include <algorithm>

namespace corvane::Look {

QString monoFamily() {
    return QStringLiteral("Geist Mono");
}

namespace {

QStringList bundledMonoFiles() {
    return monoFontFiles(platform::Bundle::main().pathsForResources(QStringLiteral("ttf")));
}

// Most windows draw no monospaced text, and those that do use one or two of its weights: each face
// is registered with its first use rather than at the start. A face whose files were removed since
// is registered again.
void registerMonoFace(int weightNumber) {
    static QHash<int, QList<int>> faces; // weight -> application font ids
    const QList<int> ids = faces.value(weightNumber);
    if (!ids.isEmpty() && platform::FontManager::stillRegistered(ids))
        return;
    faces.insert(weightNumber,
                 platform::FontManager::registerOnce(monoFaceFiles(bundledMonoFiles(), weightNumber)));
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
    QStringList kept;
    for (const QString& file : monoFiles) {
        // The weight is the three digits after the name's first underscore ("GeistMono_400Regular").
        const QString name = QFileInfo(file).fileName();
        const qsizetype underscore = name.indexOf(QLatin1Char('_'));
        const QString weight = underscore < 0 ? QString() : name.mid(underscore + 1, 3);
        const bool weighed = weight.size() == 3 &&
                             std::all_of(weight.cbegin(), weight.cend(), [](QChar c) { return c.isDigit(); });
        if (!weighed || (weight.toInt() == weightNumber && !name.contains(QStringLiteral("Italic"))))
            kept.append(file);
    }
    return kept;
}

void registerFonts() {
    const QStringList files = bundledMonoFiles();
    QStringList faces;
    for (int weight = 100; weight <= 900; weight += 100)
        for (const QString& file : monoFaceFiles(files, weight))
            if (!faces.contains(file))
                faces.append(file);
    (void)platform::FontManager::registerOnce(faces);
}

} // namespace corvane::Look
