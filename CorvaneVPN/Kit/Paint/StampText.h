#pragma once

#include "Kit/Text/Text.h"

#include <QCache>
#include <QFont>
#include <QList>
#include <QSize>
#include <QString>

#include <utility>

namespace corvane {

// A text of a stamp. Shown one row's text after another, a plain text would shape each anew every
// time a layout asks its sizes; this one keeps the sizes of the last texts it showed, each with the
// font and alignment it was measured in, so that a row laid out again (to be painted after it was measured,
// or a minute on) shapes none of its texts again. A wrapped one is only measured by its height for a
// width, so its hints come from the font.
class StampText : public Text {
    Q_OBJECT
public:
    using Text::Text;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    int heightForWidth(int width) const override;

    // How many texts it keeps the sizes of: about two lists' screens of rows.
    static constexpr int kKept = 64;

protected:
    // Hidden, it is painted into each row's picture after the rows are measured.
    bool keepsShapes() const override { return true; }
    void changeEvent(QEvent* event) override;

private:
    struct Sizes {
        QFont font;
        Qt::Alignment alignment;
        bool wraps = false;
        QSize hint;
        QSize least;
        // By width.
        QList<std::pair<int, int>> heights;
    };
    // Those of the text shown now, in the font it shows in.
    Sizes& sizes() const;
    QSize wrappedHint() const;
    QSize wrappedLeast() const;

    mutable QCache<QString, Sizes> m_sizes{kKept};
};

} // namespace corvane
