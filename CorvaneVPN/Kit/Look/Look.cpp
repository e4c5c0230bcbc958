#include "Kit/Look/Look.h"

#include "Bundle/Bundle.h"
#include "FontManager/FontManager.h"

#include <QFileInfo>

namespace corvane::Look {

QString monoFamily() {
    return QStringLiteral("Geist Mono");
}

QFont mono(qreal size, Font::Weight weight) {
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

void registerFonts() {
    platform::FontManager::registerFontFiles(
        monoFontFiles(platform::Bundle::main().pathsForResources(QStringLiteral("ttf"))));
}

} // namespace corvane::Look
