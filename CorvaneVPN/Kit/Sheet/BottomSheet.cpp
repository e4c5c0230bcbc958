#include "Kit/Sheet/BottomSheet.h"

#include "Color/Palette.h"
#include "Kit/Layout/Stack.h"
#include "Kit/Look/Look.h"
#include "Kit/Paint/BorderOverlay.h"
#include "Kit/Paint/Shapes.h"
#include "Kit/Sheet/SheetContent.h"
#include "Kit/Sheet/SheetGeometry.h"
#include "Kit/Support/BoolState.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace corvane {

namespace P = Corvane::Palette;
using Style = BottomSheetStyle;

namespace {

class Grabber : public QWidget {
public:
    explicit Grabber(QWidget* parent) : QWidget(parent) {
        setFixedSize(int(Style::kGrabberWidth), int(Style::kGrabberHeight));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        Shapes::fillRounded(painter, QRectF(rect()), height() / 2.0, Shapes::resolved(P::lineStrong));
    }
};

// Every sheet shown over the same widget, the one presented last on top: a sheet opened from a
// sheet (a confirmation, a step-up) stays over the one it came from.
void raiseSheetsOver(QWidget* area) {
    QList<BottomSheet*> shown;
    for (QObject* child : area->children()) {
        auto* sheet = qobject_cast<BottomSheet*>(child);
        if (sheet && !sheet->isHidden())
            shown.append(sheet);
    }
    std::stable_sort(shown.begin(), shown.end(), [](const BottomSheet* a, const BottomSheet* b) {
        return a->presentedOrder() < b->presentedOrder();
    });
    for (BottomSheet* sheet : shown)
        sheet->raise();
}

quint64 nextPresentedOrder() {
    static quint64 order = 0;
    return ++order;
}

} // namespace

BottomSheetPanel::BottomSheetPanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("sheetPanel"));
    setFocusPolicy(Qt::ClickFocus);
    auto* stack = Stack::vertical(this, 0);
    m_grabber = new Grabber(this);
    stack->addSpacing(Style::kGrabberInset);
    stack->addWidget(m_grabber, 0, Qt::AlignHCenter);
    stack->addSpacing(Style::kGrabberInset);
    m_holder = new QWidget(this);
    Stack::vertical(m_holder, 0, {Style::kContentInset, 0, Style::kContentInset, 0});
    // The content fills the panel below the grabber: the panel is as tall as the content asks, or
    // shorter in a small window, where the content's scrolling part gives way.
    stack->addWidget(m_holder, 1);
    auto* border = new BorderOverlay(this, Style::kRadius, 1, P::border);
    border->setTopCornersOnly(true);
    Style::kShadow.apply(this);
}

// The panel owns the content it shows; a replaced content is deleted.
void BottomSheetPanel::setContent(QWidget* content) {
    if (m_content == content)
        return;
    delete m_content;
    m_content = content;
    if (m_content) {
        m_content->setParent(m_holder);
        m_holder->layout()->addWidget(m_content);
        m_content->show();
    }
    updateGeometry();
}

int BottomSheetPanel::idealHeight(int width) const {
    const int chrome = 2 * Style::kGrabberInset + int(Style::kGrabberHeight);
    if (m_content) {
        if (const std::optional<int> asked = sheetContentHeight(m_content))
            return chrome + *asked;
    }
    const int content =
        m_holder->hasHeightForWidth() ? m_holder->heightForWidth(width) : m_holder->sizeHint().height();
    return chrome + content;
}

void BottomSheetPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(Shapes::topRoundedRect(QRectF(rect()), Style::kRadius), Shapes::resolved(P::popover));
}

// A click inside the panel, grabber included, is the panel's own; it never reaches the scrim.
void BottomSheetPanel::mousePressEvent(QMouseEvent* event) {
    event->accept();
}

void BottomSheetPanel::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
}

BottomSheet::BottomSheet(QWidget* page, BoolState* isPresented, bool fitsContent, QWidget* content)
    : QWidget(page), m_isPresented(isPresented ? isPresented : new BoolState(false, this)),
      m_fitsContent(fitsContent), m_panel(new BottomSheetPanel(this)), m_amount(this) {
    setObjectName(QStringLiteral("bottomSheet"));
    setAttribute(Qt::WA_NoSystemBackground);
    if (page) {
        setGeometry(page->rect());
        page->installEventFilter(this);
    }
    setContent(content);
    m_panel->holder()->installEventFilter(this);
    connect(m_isPresented, &BoolState::changed, this, &BottomSheet::onPresented);
    connect(&m_amount, &Animation::valueChanged, this, &BottomSheet::place);
    connect(&m_amount, &Animation::finished, this, &BottomSheet::onFinished);
    QWidget::setVisible(false);
    if (m_isPresented->value())
        onPresented(true);
}

void BottomSheet::setContent(QWidget* content) {
    m_panel->setContent(content);
    // Sheet content says itself whether a click beside it may close it; any other content may be.
    auto* typed = qobject_cast<SheetContent*>(content);
    setDismissible(!typed || typed->isDismissible());
    if (typed)
        connect(typed, &SheetContent::dismissibleChanged, this, &BottomSheet::setDismissible);
    place();
    if (m_isPresented->value())
        takeFocus();
}

// Keys go to the sheet while it is up, so that Escape reaches it (and the page below gets none).
void BottomSheet::takeFocus() {
    QWidget* focus = QApplication::focusWidget();
    if (focus && m_panel->isAncestorOf(focus))
        return;
    if (QWidget* content = m_panel->content())
        content->setFocus(Qt::PopupFocusReason);
    else
        m_panel->setFocus(Qt::PopupFocusReason);
}

void BottomSheet::setFitsContent(bool fitsContent) {
    m_fitsContent = fitsContent;
    place();
}

void BottomSheet::onPresented(bool presented) {
    if (presented) {
        QWidget::setVisible(true);
        m_presentedOrder = nextPresentedOrder();
        if (parentWidget())
            raiseSheetsOver(parentWidget());
        else
            raise();
        m_panel->show();
        takeFocus();
        m_amount.animateTo(1, Curves::sheetSpring());
    } else {
        m_amount.animateTo(0, Curves::sheetSpring());
    }
    place();
}

void BottomSheet::onFinished() {
    const bool presented = m_isPresented->value();
    if (!presented)
        QWidget::setVisible(false);
    Q_EMIT settled(presented);
}

void BottomSheet::place() {
    const int askedWidth = m_panel->content() ? sheetContentWidth(m_panel->content()) : 0;
    const QRect rest = bottomSheetPanelRect(
        size(), m_fitsContent,
        m_panel->idealHeight(bottomSheetPanelRect(size(), true, 0, askedWidth).width()), askedWidth);
    m_panel->setGeometry(bottomSheetPanelAt(rest, size(), m_amount.value()));
    update();
}

bool BottomSheet::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parent()) {
        if (event->type() == QEvent::Resize)
            setGeometry(parentWidget()->rect());
        else if (event->type() == QEvent::ChildAdded && isVisible())
            raiseSheetsOver(parentWidget());
    } else if (watched == m_panel->holder() && event->type() == QEvent::LayoutRequest) {
        place();
    }
    return QWidget::eventFilter(watched, event);
}

void BottomSheet::resizeEvent(QResizeEvent*) {
    place();
}

void BottomSheet::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const qreal amount = std::clamp<qreal>(m_amount.value(), 0, 1);
    painter.fillRect(rect(), Shapes::resolved(Look::shadow, Style::kScrimOpacity * amount));
}

// Escape closes the sheet wherever a click beside it would; the content's own Escape comes first.
void BottomSheet::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && m_isPresented->value()) {
        event->accept();
        if (m_dismissible)
            m_isPresented->set(false);
        return;
    }
    QWidget::keyPressEvent(event);
}

// A single click on the scrim - pressed and released there - closes the sheet.
void BottomSheet::mousePressEvent(QMouseEvent* event) {
    m_pressedOnScrim = event->button() == Qt::LeftButton;
    event->accept();
}

void BottomSheet::mouseReleaseEvent(QMouseEvent* event) {
    const bool click =
        m_pressedOnScrim && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressedOnScrim = false;
    event->accept();
    if (click && m_dismissible)
        m_isPresented->set(false);
}

} // namespace corvane
