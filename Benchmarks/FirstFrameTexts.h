#pragma once

// The texts a window draws in one frame, each with its font and place, and a bare window that
// draws just those: the fair floor for a window's first paint (shaping and drawing its text in
// the brand fonts is work no window that shows it can skip).

#include <QFont>
#include <QList>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>
#include <QString>
#include <QTransform>
#include <QWidget>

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

// A bare window that draws the given texts in their fonts and places, and nothing else.
class TextFloorWindow final : public QWidget {
public:
    explicit TextFloorWindow(QList<DrawnText> texts) : m_texts(std::move(texts)) {}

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
