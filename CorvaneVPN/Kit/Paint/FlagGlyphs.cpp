#include "Kit/Paint/FlagGlyphs.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QTransform>

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace corvane::FlagGlyphs {

namespace {

// The font engine's sums are in 64ths of a pixel: the same arithmetic lands on the same pixels.
int fixed(qreal value) {
    return int(value * 64);
}
int fixedTimes(int a, int b) {
    const bool negative = (a < 0) != (b < 0);
    const int product = int((qint64(std::abs(a)) * qint64(std::abs(b)) + 0x20) >> 6);
    return negative ? -product : product;
}

// One colour bitmap font file: FreeType reads its bitmaps, HarfBuzz finds its glyphs (a flag is
// one glyph for two letters) from its tables, never decoding a bitmap for a measure.
struct File {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    hb_font_t* shaper = nullptr;

    File() = default;
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    ~File() {
        if (shaper)
            hb_font_destroy(shaper);
        if (face)
            FT_Done_Face(face);
        if (library)
            FT_Done_FreeType(library);
    }
};

// The file the system gives for exactly `family`.
QByteArray pathOf(const QString& family, int* index) {
    FcPattern* pattern = FcPatternCreate();
    const QByteArray name = family.toUtf8();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.constData()));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match)
        return {};
    QByteArray path;
    FcChar8* file = nullptr;
    FcChar8* matched = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
        FcPatternGetString(match, FC_FAMILY, 0, &matched) == FcResultMatch &&
        QString::fromUtf8(reinterpret_cast<const char*>(matched)) == family) {
        path = reinterpret_cast<const char*>(file);
        if (FcPatternGetInteger(match, FC_INDEX, 0, index) != FcResultMatch)
            *index = 0;
    }
    FcPatternDestroy(match);
    return path;
}

std::shared_ptr<File> opened(const QString& family) {
    int index = 0;
    const QByteArray path = pathOf(family, &index);
    if (path.isEmpty())
        return nullptr;
    auto file = std::make_shared<File>();
    if (FT_Init_FreeType(&file->library) != 0 ||
        FT_New_Face(file->library, path.constData(), index, &file->face) != 0)
        return nullptr;
    // An outline font is cached by the painter's engine as any text is.
    const FT_Face face = file->face;
    if (FT_IS_SCALABLE(face) || !FT_HAS_COLOR(face) || face->num_fixed_sizes < 1)
        return nullptr;
    hb_blob_t* blob = hb_blob_create_from_file(path.constData());
    hb_face_t* tables = hb_face_create(blob, unsigned(index));
    hb_blob_destroy(blob);
    file->shaper = hb_font_create(tables);
    hb_face_destroy(tables);
    if (hb_face_get_glyph_count(hb_font_get_face(file->shaper)) == 0)
        return nullptr;
    return file;
}

// By family; a family that can't be read this way is kept as none, so it is asked for once.
QHash<QString, std::shared_ptr<File>>& files() {
    static QHash<QString, std::shared_ptr<File>> open;
    static const bool following = [] {
        QObject::connect(qGuiApp, &QGuiApplication::fontDatabaseChanged, qGuiApp, [] { open.clear(); });
        return true;
    }();
    (void)following;
    return open;
}

File* fileOf(const QString& family) {
    QHash<QString, std::shared_ptr<File>>& open = files();
    auto found = open.constFind(family);
    if (found == open.constEnd())
        found = open.insert(family, opened(family));
    return found->get();
}

// The strike the font engine takes for `pixelSize`: the shortest one at least as tall, else the
// tallest.
int strikeFor(FT_Face face, int pixelSize) {
    const FT_Pos wanted = FT_Pos(pixelSize) * 64;
    int best = 0;
    for (int i = 1; i < face->num_fixed_sizes; ++i) {
        const FT_Pos height = face->available_sizes[i].y_ppem;
        const FT_Pos bestHeight = face->available_sizes[best].y_ppem;
        if (height < wanted) {
            if (height > bestHeight)
                best = i;
        } else if (bestHeight < wanted || height < bestHeight) {
            best = i;
        }
    }
    return best;
}

std::vector<unsigned> glyphsOf(hb_font_t* shaper, const QString& text) {
    hb_buffer_t* buffer = hb_buffer_create();
    hb_buffer_add_utf16(buffer, reinterpret_cast<const uint16_t*>(text.utf16()), int(text.size()), 0,
                        int(text.size()));
    hb_buffer_guess_segment_properties(buffer);
    hb_shape(shaper, buffer, nullptr, 0);
    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
    std::vector<unsigned> glyphs;
    glyphs.reserve(count);
    for (unsigned i = 0; i < count; ++i)
        glyphs.push_back(infos[i].codepoint);
    hb_buffer_destroy(buffer);
    return glyphs;
}

// A glyph at its strike's size, as the font engine loads it.
struct Glyph {
    QImage bitmap;
    int left = 0;
    int top = 0;
    int advance = 0;
};

bool load(FT_Face face, unsigned index, Glyph* glyph) {
    if (index == 0 ||
        FT_Load_Glyph(face, index,
                      FT_LOAD_COLOR | FT_LOAD_NO_HINTING | FT_LOAD_IGNORE_GLOBAL_ADVANCE_WIDTH) != 0)
        return false;
    const FT_GlyphSlot slot = face->glyph;
    if (slot->format != FT_GLYPH_FORMAT_BITMAP || slot->bitmap.pixel_mode != FT_PIXEL_MODE_BGRA)
        return false;
    glyph->advance = int(((slot->advance.x + 32) & -64) >> 6);
    glyph->left = slot->bitmap_left;
    glyph->top = slot->bitmap_top;
    const int width = int(slot->bitmap.width);
    const int rows = int(slot->bitmap.rows);
    glyph->bitmap = QImage(width, rows, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < rows; ++y)
        std::memcpy(glyph->bitmap.scanLine(y), slot->bitmap.buffer + qsizetype(y) * slot->bitmap.pitch,
                    size_t(width) * 4);
    return true;
}

} // namespace

bool draw(QPainter& painter, const QRectF& box, const QFont& font, const QString& text) {
    const int pixelSize = font.pixelSize();
    if (pixelSize <= 0 || (font.styleStrategy() & QFont::NoAntialias) || text.isEmpty() ||
        QFontInfo(font).family() != font.family())
        return false;
    File* file = fileOf(font.family());
    if (!file)
        return false;
    const FT_Face face = file->face;
    const int strike = strikeFor(face, pixelSize);
    if (FT_Select_Size(face, strike) != 0)
        return false;
    // How much the engine scales the strike's bitmaps to the font's size.
    const int scale = fixed(qreal(pixelSize) / face->available_sizes[strike].height);

    const std::vector<unsigned> indexes = glyphsOf(file->shaper, text);
    std::vector<Glyph> glyphs(indexes.size());
    int width = 0;
    for (size_t i = 0; i < indexes.size(); ++i) {
        if (!load(face, indexes[i], &glyphs[i]))
            return false;
        width += fixedTimes(glyphs[i].advance * 64, scale);
    }

    // One line centred in the box, its glyphs on the baseline, in device pixels as the engine
    // places them: a bitmap scaled to the size and the scale at once, at whole pixels.
    const QFontMetricsF metrics(font);
    const qreal left = box.x() + (box.width() - width / 64.0) / 2;
    const qreal baseline =
        box.y() + (box.height() - metrics.ascent() - metrics.descent()) / 2 + metrics.ascent();
    const QTransform device = painter.deviceTransform();
    const qreal factor = scale / 64.0;
    const QTransform scaling =
        QTransform(device.m11(), device.m12(), device.m21(), device.m22(), 0, 0).scale(factor, factor);
    painter.save();
    painter.resetTransform();
    painter.setWorldTransform(painter.deviceTransform().inverted());
    int pen = 0;
    for (const Glyph& glyph : glyphs) {
        const QPointF at = device.map(QPointF(left + pen / 64.0, baseline));
        pen += fixedTimes(glyph.advance * 64, scale);
        const QRectF bounds =
            scaling.mapRect(QRectF(glyph.left, -glyph.top, glyph.bitmap.width(), glyph.bitmap.height()));
        const QPoint corner((fixed(at.x()) >> 6) + (fixed(bounds.x()) >> 6),
                            ((fixed(at.y()) + 32) >> 6) + (fixed(bounds.y()) >> 6));
        const QSize shown((fixed(bounds.width()) + 63) >> 6, (fixed(bounds.height()) + 63) >> 6);
        painter.drawImage(corner,
                          glyph.bitmap.transformed(scaling, Qt::SmoothTransformation).copy(QRect({}, shown)));
    }
    painter.restore();
    return true;
}

int filesOpen() {
    int count = 0;
    for (const std::shared_ptr<File>& file : files())
        count += file ? 1 : 0;
    return count;
}

} // namespace corvane::FlagGlyphs
