#pragma once

#include <QFont>
#include <QList>
#include <QObject>

namespace corvane {

// Makes the fonts of the kit's text styles ready while the program has nothing else to do, a font
// at one of the glyph cache's subpixel offsets each time the event loop is about to wait: its
// engine loaded, text shaped in it and its glyphs drawn into the glyph cache. Otherwise the first
// page that sets a style does all of that in the turn that opens it. Those the process has drawn
// in already cost next to nothing.
class TextWarmUp : public QObject {
    Q_OBJECT
public:
    explicit TextWarmUp(QObject* parent = nullptr);

    bool isDone() const { return m_next >= m_fonts.size() * kOffsets; }

    // The fonts it makes ready: the first style's of each engine.
    static QList<QFont> fonts();
    static bool sharesEngine(const QFont& one, const QFont& other);
    // Makes `font` ready for the screens' pixel ratio, for glyphs that start `offset` (a fraction
    // of a pixel) past a whole pixel.
    static void prepare(const QFont& font, qreal offset);
    // The glyph cache keeps a glyph for each quarter of a pixel it may start on.
    static constexpr int kOffsets = 4;

Q_SIGNALS:
    void done();

private:
    void whenIdle();
    void prepareNext();

    QList<QFont> m_fonts;
    qsizetype m_next = 0;
    bool m_queued = false;
};

} // namespace corvane
