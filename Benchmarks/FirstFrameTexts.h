#pragma once

// The texts a window draws in one frame, each with its font and place, and a bare window that
// draws just those: the fair floor for a window's first paint (shaping and drawing its text in
// the brand fonts is work no window that shows it can skip). A menu bar's texts are its menus, which
// the bare window shows in a menu bar of its own.

#include <QAction>
#include <QFont>
#include <QList>
#include <QMenu>
#include <QMenuBar>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTransform>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <optional>

namespace corvane::bench {

struct DrawnText {
    QString text;
    QFont font;
    QPointF at;
};

// A paint device that keeps only the texts drawn on it. A widget rendered onto it paints as it
// does on screen; what it draws from a cached picture of text is not seen.
class TextRecorder final : public QPaintDevice {
public:
    explicit TextRecorder(QSize size) : m_size(size) {}
    ~TextRecorder() override = default;

    QPaintEngine* paintEngine() const override { return &m_engine; }
    const QList<DrawnText>& texts() const { return m_engine.texts; }

protected:
    int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
        case PdmWidth:
            return m_size.width();
        case PdmHeight:
            return m_size.height();
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(QPaintDevice::devicePixelRatioFScale());
        case PdmDepth:
            return 32;
        case PdmNumColors:
            return 0x7fffffff;
        case PdmWidthMM:
            return m_size.width() * 254 / 960;
        case PdmHeightMM:
            return m_size.height() * 254 / 960;
        }
        return 0;
    }

private:
    class Engine final : public QPaintEngine {
    public:
        Engine() : QPaintEngine(QPaintEngine::AllFeatures) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState& state) override {
            if (state.state() & QPaintEngine::DirtyTransform)
                m_transform = state.transform();
        }
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        // Shapes are not kept; without these the base engine's fallbacks call one another for ever.
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawPolygon(const QPoint*, int, PolygonDrawMode) override {}
        void drawPath(const QPainterPath&) override {}
        void drawTextItem(const QPointF& p, const QTextItem& item) override {
            if (!item.text().isEmpty())
                texts.append({item.text(), item.font(), m_transform.map(p)});
        }
        Type type() const override { return QPaintEngine::User; }

        QList<DrawnText> texts;

    private:
        QTransform m_transform;
    };

    QSize m_size;
    mutable Engine m_engine;
};

// The texts `window` draws as it stands, for a floor window of the same size.
inline QList<DrawnText> textsOf(QWidget& window) {
    TextRecorder recorder(window.size());
    window.render(&recorder);
    return recorder.texts();
}

struct DrawnMenu {
    QString title;
    QStringList entries;
};

// What a window's frame shows: its menu bars' menus, the texts drawn in those bars, and the texts
// drawn elsewhere.
struct DrawnFrame {
    QList<DrawnMenu> menus;
    QList<DrawnText> barTexts;
    QList<DrawnText> texts;
};

inline DrawnFrame frameOf(QWidget& window) {
    DrawnFrame frame;
    QList<QRect> bars;
    for (QMenuBar* bar : window.findChildren<QMenuBar*>()) {
        if (!bar->isVisible())
            continue;
        bars.append(QRect(bar->mapTo(&window, QPoint(0, 0)), bar->size()));
        for (QAction* action : bar->actions()) {
            if (!action->isVisible())
                continue;
            DrawnMenu menu{action->text(), {}};
            if (QMenu* entries = action->menu())
                for (QAction* entry : entries->actions())
                    if (entry->isVisible() && !entry->isSeparator())
                        menu.entries.append(entry->text());
            frame.menus.append(menu);
        }
    }
    for (const DrawnText& drawn : textsOf(window)) {
        const QPoint at = drawn.at.toPoint();
        const bool inBar =
            std::any_of(bars.cbegin(), bars.cend(), [&](const QRect& bar) { return bar.contains(at); });
        (inBar ? frame.barTexts : frame.texts).append(drawn);
    }
    return frame;
}

// Gives a bare window a menu bar of Qt's own with the menus, each with its entries, in the font
// given or else Qt's own.
inline void addMenuBar(QWidget& window, const QList<DrawnMenu>& menus,
                       const std::optional<QFont>& font = {}) {
    if (menus.isEmpty())
        return;
    auto* bar = new QMenuBar(&window);
    if (font)
        bar->setFont(*font);
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setMenuBar(bar);
    for (const DrawnMenu& drawn : menus) {
        QMenu* menu = bar->addMenu(drawn.title);
        for (const QString& entry : drawn.entries)
            menu->addAction(entry);
    }
}

// A bare window that shows the given frame's menus, in the font its bar drew them in, and draws its
// other texts in their fonts and places, and nothing else.
class TextFloorWindow final : public QWidget {
public:
    explicit TextFloorWindow(const DrawnFrame& frame) : m_texts(frame.texts) {
        addMenuBar(*this, frame.menus,
                   frame.barTexts.isEmpty() ? std::nullopt
                                            : std::optional<QFont>(frame.barTexts.constFirst().font));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        for (const DrawnText& drawn : m_texts) {
            painter.setFont(drawn.font);
            painter.drawText(drawn.at, drawn.text);
        }
    }

private:
    QList<DrawnText> m_texts;
};

} // namespace corvane::bench
