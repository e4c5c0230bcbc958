#pragma once

#include "Type/TextStyle.h"

#include <QFont>
#include <QLabel>
#include <QList>
#include <QMargins>

#include <cstddef>
#include <list>
#include <memory>
#include <optional>
#include <utility>

namespace corvane {

class TextBounds;

// A text shown verbatim in a kit style; its colour follows the applied appearance.
class Text : public QLabel {
    Q_OBJECT
public:
    Text(const QString& text, const TextStyle& style, QWidget* parent = nullptr);
    ~Text() override;

    // The whole text, also while an elided one is shown. Hides QLabel's, which cannot elide.
    void setText(const QString& text);
    QString fullText() const { return m_text; }
    const TextStyle& style() const { return m_style; }
    void setStyle(const TextStyle& style);

    // How many texts it holds shaped between measuring and painting them.
    std::size_t keptShapes() const { return m_shaped.size(); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    int heightForWidth(int width) const override;

protected:
    // Whether what it shapes to measure is kept until it paints: while it is on its way to the
    // screen.
    virtual bool keepsShapes() const;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void showFitting();
    bool limitsLines() const { return m_style.wrap && m_style.maxLines > 0; }
    // The text cut to the line limit at the width (the whole text when it fits).
    QString fittedLines(qreal width) const;
    int measuredHeight(int width) const;

    // QLabel's size hints and size for a width, from the text shaped once for all the widths they
    // try, where QLabel's own rules come down to the text's bounds; nothing otherwise.
    bool measuresAsLabel() const;
    // Whether it paints as QLabel does but from the text shaped for its sizes: enabled, left to
    // right and without a style sheet.
    bool paintsAsLabel() const;
    TextBounds& shaped(const QFont& font) const;
    void keepOnlyToPaint() const;
    QSize labelSizeFor(TextBounds& bounds, int width) const;
    QSize labelHint() const;
    QSize labelLeast() const;
    int labelHeightFor(int width) const;

    struct Hints {
        // What they were found for: all that QLabel's hints follow.
        QString shown;
        QFont font;
        int align = 0;
        int margin = 0;
        QMargins contents;
        QSize minimum;
        int maximumWidth = 0;
        bool foundFor(const Text& text) const;

        QSize hint;
        QSize least;
    };
    const Hints& hints() const;

    struct Measured {
        QString shown;
        // By width, the latest first.
        QList<std::pair<int, int>> heights;
    };

    QString m_text;
    TextStyle m_style;
    // Until its first resize a text has no width of its own to elide to.
    bool m_sized = false;
    // The last heights asked for: layouts ask for the same few widths again and again, and each
    // time would shape the whole text anew. Forgotten when the text, its style or font change.
    mutable Measured m_measured;
    static constexpr int kKeptHeights = 4;
    mutable std::optional<Hints> m_hints;
    // The texts shaped while layouts measure them, until painted: a text on screen then holds no
    // glyphs of its own, and a stamp's text, measured for one row after another before they are
    // painted, keeps each until its row is painted, a screen's worth at most, the latest first.
    mutable std::list<std::unique_ptr<TextBounds>> m_shaped;
    static constexpr std::size_t kKeptShaped = 24;
};

} // namespace corvane
