/*
 * Draws Qt's fields, check marks, scroll bars and drop-down arrows over a Fusion base, which
 * handles whatever the overrides pass on. subControlRect() holds the geometry of drop-downs,
 * number fields and scroll bars: the painting code reads it, and Qt uses it to find the part under
 * the mouse, so the two agree. Colours are looked up while painting and not kept in the style.
 * pixelMetric() and sizeFromContents() reserve the room that the painting code then fills.
 */
#include "Kit/Look/KitStyle.h"

#include "Color/Palette.h"
#include "Kit/Look/Look.h"
#include "Kit/Paint/DeferredIcon.h"
#include "Kit/Paint/FocusRing.h"
#include "Kit/Paint/Shapes.h"
#include "Type/Radius.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollBar>
#include <QStyleFactory>
#include <QStyleOption>

#include <algorithm>

namespace corvane {

namespace P = Corvane::Palette;
constexpr auto kField = Corvane::Radius::textField;

namespace {

constexpr int kCheckSide = 16;
constexpr qreal kCheckRadius = 4;
constexpr int kScrollBarExtent = 10;
constexpr qreal kScrollHandleWidth = 6;
constexpr int kScrollHandleMinimum = 32;
// Width of the arrow column. subControlRect() cuts it from the edit's space and sizeFromContents()
// adds it to the width, so a change here reaches both.
constexpr int kArrowBox = 22;

// The text field's box: its fill, a border (the ring while it has focus), dimmed when disabled. A box
// without a caret (a drop-down that can't be typed in) shows the ring only after keyboard navigation.
void paintFieldBox(QPainter* painter, const QRectF& shape, const QStyleOption* option, bool caret = true) {
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const bool enabled = option->state.testFlag(QStyle::State_Enabled);
    if (!enabled)
        painter->setOpacity(0.55);
    // Capped at half the height, so the corners of a low box meet in a half circle rather than
    // overlap: a box 12 high gets at most 6.
    const qreal radius = std::min(kField.radius, shape.height() / 2);
    Shapes::fillRounded(*painter, shape, radius, Shapes::resolved(Look::softFill));
    if (option->state.testFlag(QStyle::State_HasFocus) && enabled &&
        (caret || FocusRing::keyboardNavigating()))
        FocusRing::paint(*painter, Shapes::roundedRect(shape, radius));
    else
        Shapes::strokeRoundedInside(*painter, shape, radius, kField.borderWidth, Shapes::resolved(P::border));
    painter->restore();
}

// A small chevron in the muted foreground, pointing down (or up).
void paintChevron(QPainter* painter, const QRectF& box, bool up, bool enabled) {
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    QPen pen(Shapes::resolved(enabled ? P::mutedForeground : P::fgFaint), 1.5);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter->setPen(pen);
    const QPointF centre = box.center();
    const qreal half = 3.5;
    // y grows downwards, so a positive rise puts the tip below the two ends. The chevron is 7 wide
    // and 3.5 high, and changing the sign turns it over.
    const qreal rise = up ? -1.75 : 1.75;
    QPainterPath path;
    path.moveTo(centre.x() - half, centre.y() - rise);
    path.lineTo(centre.x(), centre.y() + rise);
    path.lineTo(centre.x() + half, centre.y() - rise);
    painter->drawPath(path);
    painter->restore();
}

bool isFieldLike(const QWidget* widget) {
    return qobject_cast<const QComboBox*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget);
}

} // namespace

// QProxyStyle takes ownership of the Fusion style. Naming it keeps the base the same whatever
// style the desktop would choose.
KitStyle::KitStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

void KitStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                             const QWidget* widget) const {
    switch (element) {
    case PE_FrameFocusRect:
        // The kit draws its own ring where focus came by keyboard.
        return;
    case PE_PanelLineEdit:
        // A line edit inside a drop-down or number field is drawn by its box.
        if (widget && isFieldLike(widget->parentWidget()))
            return;
        // A line edit without a frame reports a line width of 0 and gets no box.
        if (const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option);
            frame && frame->lineWidth > 0)
            paintFieldBox(painter, QRectF(option->rect), option);
        return;
    // paintFieldBox() has already drawn the border with the panel; a second frame here would cover
    // it.
    case PE_FrameLineEdit:
        return;
    case PE_Frame:
        // A text view or a list: the field's border around what its viewport paints.
        if (qobject_cast<const QAbstractScrollArea*>(widget)) {
            painter->save();
            painter->setRenderHint(QPainter::Antialiasing);
            Shapes::strokeRoundedInside(*painter, QRectF(option->rect), kField.radius / 2, kField.borderWidth,
                                        Shapes::resolved(P::border));
            painter->restore();
            return;
        }
        break;
    case PE_IndicatorCheckBox:
    case PE_IndicatorItemViewItemCheck: {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        const bool enabled = option->state.testFlag(State_Enabled);
        if (!enabled)
            painter->setOpacity(0.45);
        // Centred in the given rectangle: pixelMetric() reports 18 for the indicator, so the
        // 16-point box has 1 point free on each side.
        const QRectF box = QRectF(option->rect.x(), option->rect.y(), kCheckSide, kCheckSide)
                               .translated((option->rect.width() - kCheckSide) / 2.0,
                                           (option->rect.height() - kCheckSide) / 2.0);
        const bool on = option->state.testFlag(State_On) || option->state.testFlag(State_NoChange);
        if (on) {
            Shapes::fillRounded(*painter, box, kCheckRadius, Shapes::resolved(P::foreground));
            QPen pen(Shapes::resolved(P::onPrimary), 2);
            pen.setCapStyle(Qt::RoundCap);
            pen.setJoinStyle(Qt::RoundJoin);
            painter->setPen(pen);
            QPainterPath mark;
            if (option->state.testFlag(State_NoChange)) {
                mark.moveTo(box.left() + 4, box.center().y());
                mark.lineTo(box.right() - 4, box.center().y());
            } else {
                // The tick runs through (4, 8.5), (7, 11.5) and (12.5, 4.5) in the 16-point box.
                mark.moveTo(box.left() + 4, box.top() + 8.5);
                mark.lineTo(box.left() + 7, box.top() + 11.5);
                mark.lineTo(box.right() - 3.5, box.top() + 4.5);
            }
            painter->drawPath(mark);
        } else {
            Shapes::fillRounded(*painter, box, kCheckRadius, Shapes::resolved(P::popover));
            Shapes::strokeRoundedInside(*painter, box, kCheckRadius, 1.5, Shapes::resolved(P::lineStrong));
        }
        // The ring's path lies 3 points outside the box, and its radius grows by the same 3, to 7,
        // so its corners stay parallel to the box's.
        if (option->state.testFlag(State_HasFocus) && FocusRing::keyboardNavigating())
            FocusRing::paint(*painter, Shapes::roundedRect(box.adjusted(-3, -3, 3, 3), kCheckRadius + 3));
        painter->restore();
        return;
    }
    default:
        break;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void KitStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                  QPainter* painter, const QWidget* widget) const {
    const bool enabled = option->state.testFlag(State_Enabled);
    switch (control) {
    case CC_ComboBox: {
        const auto* combo = qstyleoption_cast<const QStyleOptionComboBox*>(option);
        paintFieldBox(painter, QRectF(option->rect), option, combo && combo->editable);
        paintChevron(painter, QRectF(subControlRect(control, option, SC_ComboBoxArrow, widget)), false,
                     enabled);
        return;
    }
    case CC_SpinBox: {
        paintFieldBox(painter, QRectF(option->rect), option);
        const auto* spin = qstyleoption_cast<const QStyleOptionSpinBox*>(option);
        // A number field that does not wrap clears StepUpEnabled at its maximum, so its up arrow
        // turns faint while the down arrow stays.
        const bool canUp = spin && spin->stepEnabled.testFlag(QAbstractSpinBox::StepUpEnabled);
        const bool canDown = spin && spin->stepEnabled.testFlag(QAbstractSpinBox::StepDownEnabled);
        paintChevron(painter, QRectF(subControlRect(control, option, SC_SpinBoxUp, widget)), true,
                     enabled && canUp);
        paintChevron(painter, QRectF(subControlRect(control, option, SC_SpinBoxDown, widget)), false,
                     enabled && canDown);
        return;
    }
    case CC_ScrollBar: {
        const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
        if (!bar)
            break;
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        const QRectF handle = QRectF(subControlRect(control, option, SC_ScrollBarSlider, widget));
        const bool vertical = bar->orientation == Qt::Vertical;
        // (10 - 6) / 2 leaves 2 points free on each long side, and the cut of 2 at both ends below
        // keeps the handle off the bar's ends. Half the handle's width as radius makes its ends
        // round.
        const qreal inset = (kScrollBarExtent - kScrollHandleWidth) / 2;
        const QRectF shape =
            vertical ? handle.adjusted(inset, 2, -inset, -2) : handle.adjusted(2, inset, -2, -inset);
        // The handle changes colour under the mouse and while it is held; polish() turns on the
        // hover events this needs.
        const bool active =
            bar->activeSubControls.testFlag(SC_ScrollBarSlider) || bar->state.testFlag(State_Sunken);
        Shapes::fillRounded(*painter, shape, kScrollHandleWidth / 2,
                            Shapes::resolved(active ? P::mutedForeground : P::lineStrong));
        painter->restore();
        return;
    }
    default:
        break;
    }
    QProxyStyle::drawComplexControl(control, option, painter, widget);
}

QRect KitStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                               const QWidget* widget) const {
    const QRect rect = option->rect;
    const int inset = int(kField.horizontalInset);
    switch (control) {
    case CC_ComboBox:
        switch (sub) {
        case SC_ComboBoxArrow:
            // QRect::right() is left + width - 1, hence the + 1. In a box 200 wide starting at 0,
            // with an inset of 12, the arrow column covers 172 to 193, which leaves 6 points to
            // the edge.
            return {rect.right() - kArrowBox - inset / 2 + 1, rect.top(), kArrowBox, rect.height()};
        case SC_ComboBoxEditField:
            // Ends right where the arrow column begins, so text cannot run under the chevron. The
            // 1 point at top and bottom keeps the edit off the box's outer edge.
            return rect.adjusted(inset, 1, -(kArrowBox + inset / 2), -1);
        case SC_ComboBoxFrame:
            return rect;
        default:
            break;
        }
        break;
    case CC_SpinBox:
        switch (sub) {
        case SC_SpinBoxUp:
            // In a box 32 high the up arrow covers 2 to 15 and the down arrow 16 to 29, so the two
            // meet without a gap or an overlap.
            return {rect.right() - kArrowBox - inset / 2 + 1, rect.top() + 2, kArrowBox,
                    rect.height() / 2 - 2};
        case SC_SpinBoxDown:
            return {rect.right() - kArrowBox - inset / 2 + 1, rect.top() + rect.height() / 2, kArrowBox,
                    rect.height() / 2 - 2};
        case SC_SpinBoxEditField:
            return rect.adjusted(inset, 1, -(kArrowBox + inset / 2), -1);
        case SC_SpinBoxFrame:
            return rect;
        default:
            break;
        }
        break;
    case CC_ScrollBar: {
        const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
        if (!bar)
            break;
        // No arrows: the groove is the whole bar.
        const bool vertical = bar->orientation == Qt::Vertical;
        const int length = vertical ? rect.height() : rect.width();
        const int span = bar->maximum - bar->minimum;
        // The handle takes the share of the bar that a page takes of the whole content: length
        // 300, range 0 to 900 and page 300 give 300 * 300 / 1200 = 75. The product is made in 64
        // bits, since a long bar times a large page can exceed an int. With nothing to scroll the
        // handle fills the bar.
        int handle = span > 0 ? int(qint64(length) * bar->pageStep / (span + bar->pageStep)) : length;
        // The lower bound is itself capped at the length, since std::clamp needs it no greater
        // than the upper one: a bar 20 long gets a handle of 20, not 32.
        handle = std::clamp(handle, std::min(kScrollHandleMinimum, length), length);
        // The handle's start moves within the space the handle leaves free: with 300 - 75 = 225,
        // slider position 300 of 900 gives 75. sliderPosition follows a drag even when the value
        // waits for the release.
        const int position = span > 0
                                 ? sliderPositionFromValue(bar->minimum, bar->maximum, bar->sliderPosition,
                                                           length - handle, bar->upsideDown)
                                 : 0;
        switch (sub) {
        case SC_ScrollBarAddLine:
        case SC_ScrollBarSubLine:
            return {};
        case SC_ScrollBarGroove:
            return rect;
        case SC_ScrollBarSlider:
            return vertical ? QRect(rect.left(), rect.top() + position, rect.width(), handle)
                            : QRect(rect.left() + position, rect.top(), handle, rect.height());
        case SC_ScrollBarSubPage:
            // The page area before the handle, the handle and the page area after it join without
            // gaps: in the same example 75, 75 and 150 make up the 300.
            return vertical ? QRect(rect.left(), rect.top(), rect.width(), position)
                            : QRect(rect.left(), rect.top(), position, rect.height());
        case SC_ScrollBarAddPage:
            return vertical ? QRect(rect.left(), rect.top() + position + handle, rect.width(),
                                    length - position - handle)
                            : QRect(rect.left() + position + handle, rect.top(), length - position - handle,
                                    rect.height());
        default:
            break;
        }
        break;
    }
    default:
        break;
    }
    return QProxyStyle::subControlRect(control, option, sub, widget);
}

int KitStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const {
    switch (metric) {
    case PM_ScrollBarExtent:
        return kScrollBarExtent;
    case PM_ScrollBarSliderMin:
        // The same minimum that subControlRect() applies itself, so code that asks for the metric
        // gets the length drawn.
        return kScrollHandleMinimum;
    case PM_IndicatorWidth:
    case PM_IndicatorHeight:
        return kCheckSide + 2;
    case PM_ComboBoxFrameWidth:
    case PM_SpinBoxFrameWidth:
        return 1;
    default:
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

QIcon KitStyle::standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const {
    // Every menu bar asks for its overflow button's icon when it is made, and reading it loads every
    // image format plugin; the button shows only in a window too narrow for its menus.
    if (icon == SP_ToolBarHorizontalExtensionButton || icon == SP_ToolBarVerticalExtensionButton) {
        // The icon may outlive the base style; the QPointer is null then, and an empty icon comes
        // back instead of a call on a deleted object.
        const QPointer<QStyle> base(baseStyle());
        return deferredIcon([base, icon] { return base ? base->standardIcon(icon) : QIcon(); });
    }
    return QProxyStyle::standardIcon(icon, option, widget);
}

int KitStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                        QStyleHintReturn* returned) const {
    switch (hint) {
    // 0 gives the bars their own space in the layout instead of floating them over the content,
    // and turns their context menu off.
    case SH_ScrollBar_Transient:
    case SH_ScrollBar_ContextMenu:
        return 0;
    // 0 opens the choices as a list at the box instead of a menu laid over it.
    case SH_ComboBox_Popup:
        return 0;
    default:
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }
}

QSize KitStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                 const QWidget* widget) const {
    switch (type) {
    case CT_ComboBox:
    case CT_SpinBox:
        // One height for both, from the text's line: a number field's inner edit asks for more.
        return {size.width() + 2 * int(kField.horizontalInset) + kArrowBox,
                std::max(int(kField.height) - 4, option->fontMetrics.height() + 12)};
    case CT_LineEdit: {
        const QSize base = QProxyStyle::sizeFromContents(type, option, size, widget);
        return {base.width() + 2 * int(kField.horizontalInset) - 4, std::max(base.height(), 32)};
    }
    default:
        return QProxyStyle::sizeFromContents(type, option, size, widget);
    }
}

// Qt calls this for a widget before it is first shown, and again when a new style is set. The base
// goes first, so that its own settings do not replace those made here. Frame and parent are read
// at this moment, so the margins fit the state the line edit has now.
void KitStyle::polish(QWidget* widget) {
    QProxyStyle::polish(widget);
    // Hover and pressed states of the handle need the mouse's moves.
    if (qobject_cast<QScrollBar*>(widget))
        widget->setAttribute(Qt::WA_Hover);
    // Text in a framed field keeps the field's inset from its rounded edge.
    if (auto* edit = qobject_cast<QLineEdit*>(widget);
        edit && edit->hasFrame() && !isFieldLike(edit->parentWidget()))
        edit->setTextMargins(int(kField.horizontalInset) - 4, 0, int(kField.horizontalInset) - 4, 0);
}

void KitStyle::unpolish(QWidget* widget) {
    QProxyStyle::unpolish(widget);
}

} // namespace corvane
