#include "Views/Onboarding/ColumnScroll.h"

#include "Color/Palette.h"
#include "Kit/Paint/Shapes.h"

#include <QEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>

namespace corvane {

namespace {

constexpr int kFadeHeight = 24;

// What the content's lines need at the width.
int heightAt(const QWidget* content, int width) {
    return content->hasHeightForWidth() ? content->heightForWidth(width) : content->sizeHint().height();
}

// The page's colour over the content at one edge, clear towards the middle.
class EdgeFade : public QWidget {
public:
    EdgeFade(bool top, QWidget* parent) : QWidget(parent), m_top(top) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        hide();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QColor page = Shapes::resolved(Corvane::Palette::page);
        QColor clear = page;
        clear.setAlpha(0);
        QLinearGradient gradient(0, 0, 0, height());
        gradient.setColorAt(0, m_top ? page : clear);
        gradient.setColorAt(1, m_top ? clear : page);
        painter.fillRect(rect(), gradient);
    }

private:
    bool m_top;
};

} // namespace

ColumnScroll::ColumnScroll(QWidget* content, QWidget* parent)
    : QScrollArea(parent), m_topFade(new EdgeFade(true, this)), m_bottomFade(new EdgeFade(false, this)) {
    setObjectName(QStringLiteral("columnScroll"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The column sizes its content itself: as wide as the view and as tall as its lines need
    // there. (The scroll view's own sizing would give it no less than its least height, which
    // for wrapped text is that of its narrowest width.)
    setWidgetResizable(false);
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    content->setAutoFillBackground(false);
    setWidget(content);
    // What the content shows changes its height: the column asks again.
    content->installEventFilter(this);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &ColumnScroll::showFades);
    connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, &ColumnScroll::showFades);
}

void ColumnScroll::keepInView(QWidget* part) {
    if (m_kept)
        m_kept->removeEventFilter(this);
    m_kept = part;
    if (!part)
        return;
    // It is laid out, and grows as it comes in, after the content asked for its new height.
    part->installEventFilter(this);
    bringKeptIntoView();
}

void ColumnScroll::bringKeptIntoView() {
    if (m_keeping)
        return;
    m_keeping = true;
    // Once the layouts this move is part of are done, from where the part then lies.
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_keeping = false;
            if (m_kept && m_kept->isVisibleTo(widget()))
                ensureWidgetVisible(m_kept, 0, 0);
        },
        Qt::QueuedConnection);
}

QSize ColumnScroll::sizeHint() const {
    const QWidget* content = widget();
    // Until a layout has given it a width, the content's own width is the best guess.
    if (!testAttribute(Qt::WA_Resized))
        return content->sizeHint();
    return {content->sizeHint().width(), heightAt(content, viewport()->width())};
}

QSize ColumnScroll::minimumSizeHint() const {
    return {widget()->minimumSizeHint().width(), 0};
}

void ColumnScroll::fitContent() {
    QWidget* content = widget();
    const int width = viewport()->width();
    const QSize fitted(width, heightAt(content, width));
    if (content->size() == fitted)
        return;
    content->resize(fitted);
    // The scroll range follows the new height.
    if (m_kept)
        bringKeptIntoView();
}

void ColumnScroll::showFades() {
    const QScrollBar* bar = verticalScrollBar();
    m_topFade->setGeometry(0, 0, viewport()->width(), kFadeHeight);
    m_bottomFade->setGeometry(0, viewport()->height() - kFadeHeight, viewport()->width(), kFadeHeight);
    m_topFade->setVisible(bar->value() > bar->minimum());
    m_bottomFade->setVisible(bar->value() < bar->maximum());
    m_topFade->raise();
    m_bottomFade->raise();
}

bool ColumnScroll::eventFilter(QObject* watched, QEvent* event) {
    if (watched == widget() && event->type() == QEvent::LayoutRequest) {
        fitContent();
        updateGeometry();
    }
    if (watched == m_kept &&
        (event->type() == QEvent::Move || event->type() == QEvent::Resize || event->type() == QEvent::Show))
        bringKeptIntoView();
    return QScrollArea::eventFilter(watched, event);
}

void ColumnScroll::showEvent(QShowEvent* event) {
    QScrollArea::showEvent(event);
    bringKeptIntoView();
}

// A new width wraps the content anew.
void ColumnScroll::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    fitContent();
    showFades();
    if (event->oldSize().width() != event->size().width())
        updateGeometry();
}

} // namespace corvane
