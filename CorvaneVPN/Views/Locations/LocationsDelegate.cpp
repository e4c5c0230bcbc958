/*
 * Draws the rows of the locations list with a few hidden widgets, the stamps, instead of a widget
 * for each row. An index leads to its LocationsItem, stampOf() fills the stamp for that kind, and
 * measuring, painting and hit testing share it. A stamp's contents therefore hold only until
 * another row of its kind is asked for. Heights and pictures are kept between calls, while the row
 * under the pointer is drawn afresh. Pointer events end in the clicked signal, with the row's key
 * and the name of the part.
 */
#include "Views/Locations/LocationsDelegate.h"

#include "Views/Locations/PlaceStamps.h"

#include "Color/Palette.h"
#include "Kit/Controls/Button.h"
#include "Kit/Disclosure/DisclosureDecisions.h"
#include "Kit/Disclosure/DisclosureStyle.h"
#include "Kit/Disclosure/ExpandToggle.h"
#include "Kit/Layout/Stack.h"
#include "Kit/Look/Look.h"
#include "Kit/Page/Headers.h"
#include "Kit/Paint/FocusRing.h"
#include "Kit/Paint/RowHeights.h"
#include "Kit/Paint/Shapes.h"
#include "Kit/Primitives/Card.h"
#include "Kit/Primitives/FilterChip.h"
#include "Kit/Primitives/Rows.h"
#include "Kit/SmartLocation/SmartLocationViews.h"
#include "Kit/Text/Text.h"
#include "SmartLocation/SmartLocationModel.h"
#include "Type/CorvaneType.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace corvane {

namespace P = Corvane::Palette;
using Kind = LocationsItem::Kind;

namespace {

constexpr qreal kCardRadius = DisclosureStyle::kCard.radius;
// Every locations page measures its lines alike.
const QString kHeightStyle = QStringLiteral("locations.page");

// There is no default case, so a compiler can warn when a link state is added and not mapped here.
SmartConnection smartConnection(PlaceLink link) {
    switch (link) {
    case PlaceLink::connecting:
        return SmartConnection::connecting;
    case PlaceLink::connected:
        return SmartConnection::connected;
    case PlaceLink::failed:
        return SmartConnection::failed;
    case PlaceLink::reconnecting:
        return SmartConnection::reconnecting;
    case PlaceLink::disconnected:
        break;
    }
    return SmartConnection::disconnected;
}

// An active place that is not connected shows as connecting, whatever else its link may be doing.
PlaceRowStamp::End endOf(const LocationsPlace& place) {
    if (!place.active)
        return PlaceRowStamp::End::button;
    return place.connected ? PlaceRowStamp::End::connected : PlaceRowStamp::End::connecting;
}

// Stamps are children of the view, so without an explicit hide they would appear on top of the
// list as soon as the view is shown. Returning the stamp lets the call wrap its construction.
template <typename Stamp> Stamp* hidden(Stamp* stamp) {
    stamp->hide();
    return stamp;
}

} // namespace

LocationsDelegate::LocationsDelegate(const LocationsRows& rows, QWidget* view)
    : QAbstractItemDelegate(view), m_rows(rows), m_view(view),
      m_pointer(RowPointer::Hover::parts, [this](const QModelIndex& index, const QRect& rect,
                                                 const QPoint& at) { return partAt(index, rect, at); }) {
    m_toggle = new ExpandToggle(QStringLiteral("list.toggle"), false, QString(), {});
    // Two captions are kept because one is built with a summary text and the other without. Their
    // toggles share an object name, so a click or a lookup by name need not know which one was
    // used.
    m_caption = hidden(new SectionHeader(QString(), std::nullopt, m_toggle, view));
    m_summaryToggle = new ExpandToggle(QStringLiteral("list.toggle"), false, QString(), {});
    m_summaryCaption = hidden(new SectionHeader(QString(), QString(), m_summaryToggle, view));

    m_ownerChips = hidden(new QWidget(view));
    // The stretch stays last in the row; makeOwnerChips() inserts its chips before it.
    Stack::horizontal(m_ownerChips, 8)->addStretch(1);
    m_planChips = hidden(new QWidget(view));
    auto* plans = Stack::horizontal(m_planChips, 8);
    // stampOf() matches these chips by position, so its array of filters must keep this order.
    for (LocationFilter filter : {LocationFilter::all, LocationFilter::free, LocationFilter::paid}) {
        auto* chip = new FilterChip(QStringLiteral("planChip-") + rawValue(filter), title(filter), false);
        m_planChipButtons.append(chip);
        plans->addWidget(chip);
    }
    plans->addStretch(1);

    m_smart = hidden(new SmartLocationCard(
        {SmartLocationModel::title(), QString(), false, SmartConnection::disconnected}, {}, view));
    m_smart->connectButton()->setObjectName(QStringLiteral("smart.connect"));
    m_place = hidden(new PlaceRowStamp(PlaceRowLook::page(), view));
    m_country = hidden(new CountryRowStamp(PlaceRowLook::page(), view));
    m_empty = hidden(new EmptyCard(QString(), view));
    m_note = hidden(new Text(QString(), CorvaneType::rowDetail().wrapping(), view));
}

// The space above a row, which belongs to the row itself: sizeHint() adds it and contentRect()
// takes it off again.
int LocationsDelegate::gap(LocationsItem::Gap gap) {
    switch (gap) {
    case LocationsItem::Gap::none:
        return 0;
    case LocationsItem::Gap::divider:
        return RowDivider::kThickness;
    case LocationsItem::Gap::list:
        return DisclosureStyle::kListSpacing;
    case LocationsItem::Gap::block:
        return 20;
    case LocationsItem::Gap::note:
        return 10;
    }
    return 0;
}

// Adds the chips still lacking and removes none, so calling it again with the same or a smaller
// count costs nothing.
void LocationsDelegate::makeOwnerChips(int count) const {
    auto* row = static_cast<QHBoxLayout*>(m_ownerChips->layout());
    while (m_ownerChipButtons.size() < count) {
        auto* chip = new FilterChip(QStringLiteral("ownerChip-%1").arg(m_ownerChipButtons.size()), QString(),
                                    false, m_ownerChips);
        // The next chip goes in at the current count, which is where the stretch sits: with two
        // chips, the third goes in at 2 and the stretch moves to 3.
        row->insertWidget(int(m_ownerChipButtons.size()), chip);
        m_ownerChipButtons.append(chip);
    }
}

// Chips beyond the current owners are hidden, not deleted. Going from four chips to two leaves the
// last two hidden, ready for reuse.
void LocationsDelegate::setOwnerChips(const QList<OwnerChip>& chips) const {
    makeOwnerChips(int(chips.size()));
    for (int i = 0; i < m_ownerChipButtons.size(); ++i) {
        FilterChip* chip = m_ownerChipButtons.at(i);
        chip->setHidden(i >= chips.size());
        if (i < chips.size()) {
            chip->setText(chips.at(i).label);
            chip->setSelected(chips.at(i).selected);
        }
    }
}

// Fills the shared stamp of the item's kind and returns it without laying it out. A stamp still
// carries the values of the row before, so each case has to set everything that can differ between
// rows, also when the new value is empty.
QWidget* LocationsDelegate::stampOf(const LocationsItem& item) const {
    switch (item.kind) {
    case Kind::caption: {
        // The chips are made with the list that has them, before it opens; a team that arrives
        // adds one.
        makeOwnerChips(item.caption.chips);
        SectionHeader* header = item.caption.summary ? m_summaryCaption : m_caption;
        auto* toggle = static_cast<ExpandToggle*>(header->accessory());
        header->title()->setText(item.caption.title);
        // The text exists whenever this is reached, since the same test picked the header that was
        // built with a summary.
        if (item.caption.summary)
            header->summary()->setText(*item.caption.summary);
        toggle->setVisible(item.caption.togglable);
        toggle->setLabel(expandToggleLabel(item.caption.count, item.caption.preview, item.caption.expanded));
        toggle->setOpen(item.caption.expanded);
        return header;
    }
    case Kind::ownerChips:
        setOwnerChips(item.ownerChips);
        return m_ownerChips;
    case Kind::planChips: {
        // The same three filters in the same order as the constructor makes their chips.
        const LocationFilter filters[] = {LocationFilter::all, LocationFilter::free, LocationFilter::paid};
        for (int i = 0; i < 3; ++i)
            m_planChipButtons.at(i)->setSelected(filters[i] == item.planFilter);
        return m_planChips;
    }
    case Kind::smart:
        m_smart->setValues({SmartLocationModel::title(), item.smart.subtitle, item.smart.selected,
                            smartConnection(item.smart.link)});
        return m_smart;
    case Kind::place: {
        const LocationsPlace& place = item.place;
        // The fastest free entry shows a bolt in place of a flag, because it stands for no fixed
        // country.
        const bool bolt = place.kind == LocationsPlace::Kind::fastestFree;
        m_place->setLeading(bolt ? std::nullopt : std::optional(place.flagCode), bolt);
        m_place->setTitle(place.title, place.locked, place.pill);
        m_place->setDetail(place.detail, place.address);
        m_place->setLatency(place.kind == LocationsPlace::Kind::shared ? place.latency : std::nullopt);
        m_place->setLoad(place.load);
        m_place->setStar(place.favourite, place.favouriteLabel);
        m_place->setEnd(endOf(place), place.action, place.actionEnabled);
        return m_place;
    }
    case Kind::country: {
        const PickerCountry& country = item.country;
        // Three cases: no value for a country that cannot be toggled, 0 for a closed one, and the
        // current opening amount for an open one.
        std::optional<qreal> turn;
        if (country.togglable)
            turn = country.open ? openAmount(item) : 0;
        m_country->setCountry(country.flagCode, country.country, country.places, country.badge,
                              country.connected, turn);
        return m_country;
    }
    case Kind::empty:
        m_empty->text()->setText(item.text);
        return m_empty;
    case Kind::note:
        m_note->setText(item.text);
        return m_note;
    }
    return m_note;
}

// Filling comes before laying out, because the layout depends on the texts and on which parts are
// shown.
QWidget* LocationsDelegate::stampFor(const LocationsItem& item, const QSize& size) const {
    QWidget* stamp = stampOf(item);
    layStamp(stamp, size);
    return stamp;
}

// How far the item's country is open, from 0 to 1. Items outside any country count as fully open,
// as does everything when no opening function is set. The clamp keeps an animation that overshoots
// from giving negative or oversized rows.
qreal LocationsDelegate::openAmount(const LocationsItem& item) const {
    const QString code = item.kind == Kind::country ? item.country.countryCode : item.inCountry;
    if (code.isEmpty() || !m_opening)
        return 1;
    return std::clamp<qreal>(m_opening(code), 0, 1);
}

// The full height of a row without its gap and without any opening animation. A miss fills and
// lays out the shared stamp, so callers that need the stamp for themselves must ask for the height
// first.
int LocationsDelegate::contentHeight(const LocationsItem& item, int width) const {
    const auto measured = [&] {
        QWidget* stamp = stampOf(item);
        layStamp(stamp, QSize(width, stamp->sizeHint().height()));
        const int height =
            stamp->hasHeightForWidth() ? stamp->heightForWidth(width) : stamp->sizeHint().height();
        // heightForWidth() and sizeHint() do not take in a minimum height set on the widget, so it
        // is applied here.
        return std::max(height, stamp->minimumHeight());
    };
    // The list asks every row's height: places, countries and chips, whose height no text changes,
    // are found by a number.
    int fixed = -1;
    switch (item.kind) {
    case Kind::ownerChips:
    case Kind::planChips:
        fixed = 0;
        break;
    case Kind::country:
        fixed = 1;
        break;
    case Kind::place:
        // Packs the place's kind and two flags into one number. The flags use 0 to 3, so kinds sit
        // 4 apart, and the 2 in front leaves 0 and 1 to chips and countries. Kind 1 with a pill
        // and no address gives 2 + 4 + 2 + 0 = 8. Another flag would need a wider step between
        // kinds.
        fixed = 2 + int(item.place.kind) * 4 + int(item.place.pill.has_value()) * 2 +
                int(item.place.address.has_value());
        break;
    case Kind::caption:
    case Kind::smart:
    case Kind::empty:
    case Kind::note:
        break;
    }
    // The numbered kinds leave the width out of their key, so one measurement serves every row of
    // that shape. The others fall through to a text key.
    if (fixed >= 0) {
        if (const auto known = m_fixedHeights.constFind(fixed); known != m_fixedHeights.constEnd())
            return *known;
        const int kept = rowHeight(kHeightStyle, QString::number(fixed), measured);
        m_fixedHeights.insert(fixed, kept);
        return kept;
    }
    QString shape;
    switch (item.kind) {
    case Kind::caption:
        shape = QStringLiteral("caption|%1|%2|%3")
                    .arg(item.caption.summary.value_or(QString()))
                    .arg(item.caption.togglable)
                    .arg(width);
        break;
    case Kind::smart:
        shape = QStringLiteral("smart|") + item.smart.subtitle;
        break;
    default:
        // Wrapped text changes height with both its words and its width, so both are in the key,
        // next to the kind.
        shape = QStringLiteral("%1|%2|").arg(int(item.kind)).arg(width) + item.text;
        break;
    }
    if (const auto known = m_heights.constFind(shape); known != m_heights.constEnd())
        return *known;
    const int kept = rowHeight(kHeightStyle, shape, measured);
    m_heights.insert(shape, kept);
    return kept;
}

// The returned width is 0 because only the height matters to the rows; the measuring uses the
// view's own width, at least 1 so that a view not yet laid out still gives a usable number.
QSize LocationsDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const {
    const LocationsItem& item = m_rows.at(index.row());
    const int width = std::max(1, m_view->width());
    int height = contentHeight(item, width);
    // Cities that open or close grow or shrink with their country.
    if (!item.inCountry.isEmpty())
        height = int(std::lround(height * openAmount(item)));
    return {0, gap(item.gap) + height};
}

QRect LocationsDelegate::contentRect(const QModelIndex& index, const QRect& rect) const {
    return rect.adjusted(0, gap(m_rows.at(index.row()).gap), 0, 0);
}

// The card around a list's rows, drawn a row at a time: each row paints the part of the card's
// shape it covers, with the divider that starts it.
void LocationsDelegate::paintCard(QPainter& painter, const LocationsItem& item, const QRect& content) const {
    const bool divided = item.gap == LocationsItem::Gap::divider;
    // The divider lies in the gap above the content, so a divided row's part of the card reaches
    // up to cover it. Other gaps stay outside the card.
    const QRect part = divided ? content.adjusted(0, -RowDivider::kThickness, 0, 0) : content;
    // Where the card goes on above or below, the shape is stretched past the row by twice the
    // radius, so its round corners fall outside the clip. With a radius of 10, a middle row 50
    // high uses a shape 90 high and shows straight sides.
    const QRectF shape = QRectF(part).adjusted(0, item.cardTop ? 0 : -2 * kCardRadius, 0,
                                               item.cardBottom ? 0 : 2 * kCardRadius);
    painter.save();
    painter.setClipRect(part);
    Shapes::fillRounded(painter, shape, kCardRadius, Shapes::resolved(Look::cardFill));
    if (divided)
        painter.fillRect(QRect(part.left(), part.top(), part.width(), RowDivider::kThickness),
                         Shapes::resolved(P::border));
    painter.restore();
}

// Paints from the bottom up: the card's fill, the row's stamp or kept picture, the card's border,
// then the focus ring. The height is found before the stamp is filled, since measuring may use the
// same stamp.
void LocationsDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
    const LocationsItem& item = m_rows.at(index.row());
    const QRect content = contentRect(index, option.rect);
    const bool inCard = item.kind == Kind::place || item.kind == Kind::country;
    if (inCard)
        paintCard(*painter, item, content);
    // Laid out at its full height: a city that opens shows from the top down.
    const int full = contentHeight(item, option.rect.width());
    // The content is the room the row has now, the whole is its size when fully open; painting
    // takes both, so a half-open row is cut off and not squeezed.
    const QRect whole(content.topLeft(), QSize(content.width(), full));
    if (m_pointer.isOver(index)) {
        // Its buttons show the pointer: drawn afresh, never kept.
        QWidget* stamp = stampFor(item, whole.size());
        // Kept in a local so that the look lasts through the painting below. buttonAt() fills the
        // same stamp again for the same item and size, so the stamp is still right afterwards.
        const StampButtonLook look(buttonAt(index, option.rect, m_pointer.position()),
                                   m_pointer.holds(index));
        paintStamp(*painter, stamp, whole, content);
    } else {
        // Only a country's own picture changes while it opens, through its turning arrow. A city's
        // picture stays the same and just shows more of itself, so its turn is left at 0.
        const qreal turn = item.kind == Kind::country ? openAmount(item) : 0;
        m_pictures.paint(*painter, item.key, {item, turn}, whole, content, [&] { return stampOf(item); });
    }
    if (inCard) {
        // The card's border goes over its rows, as a card's overlay does.
        const bool divided = item.gap == LocationsItem::Gap::divider;
        // This part and shape must match those in paintCard(), or the border would no longer
        // follow the edge of the fill.
        const QRect part = divided ? content.adjusted(0, -RowDivider::kThickness, 0, 0) : content;
        const QRectF shape = QRectF(part).adjusted(0, item.cardTop ? 0 : -2 * kCardRadius, 0,
                                                   item.cardBottom ? 0 : 2 * kCardRadius);
        painter->save();
        painter->setClipRect(part);
        Shapes::strokeRoundedInside(*painter, shape, kCardRadius, Card::kBorderWidth,
                                    Shapes::resolved(P::border));
        painter->restore();
    }
    // The ring appears only for keyboard use on an enabled row, not after every click that gives
    // the row focus.
    if (option.state.testFlag(QStyle::State_HasFocus) && FocusRing::keyboardNavigating() &&
        (index.flags() & Qt::ItemIsEnabled)) {
        QPainterPath ring;
        ring.addRect(QRectF(content));
        FocusRing::paint(*painter, ring);
    }
}

// Finds the button by laying out the row's stamp as it is painted. The stamp starts at the
// content's corner, so that is taken off first: with content at y 120, a position at y 134 is 14
// in the stamp.
QAbstractButton* LocationsDelegate::buttonAt(const QModelIndex& index, const QRect& rect,
                                             const QPoint& position) const {
    const LocationsItem& item = m_rows.at(index.row());
    const QRect content = contentRect(index, rect);
    QWidget* stamp = stampFor(item, QSize(content.width(), contentHeight(item, rect.width())));
    return stampButtonAt(stamp, position - content.topLeft());
}

// The way back from buttonAt(): the named button's rectangle in the view's coordinates, or an
// empty one when the row has no such button or does not show it.
QRect LocationsDelegate::buttonRect(const QModelIndex& index, const QRect& rect, const QString& name) const {
    const LocationsItem& item = m_rows.at(index.row());
    const QRect content = contentRect(index, rect);
    QWidget* stamp = stampFor(item, QSize(content.width(), contentHeight(item, rect.width())));
    auto* button = stamp->findChild<QAbstractButton*>(name);
    // The stamp itself is hidden, so isVisible() would be false for all its buttons. isVisibleTo()
    // asks whether the button would show if the stamp did, which also covers a hidden parent in
    // between.
    if (!button || button->isHidden() || !button->isVisibleTo(stamp))
        return {};
    return QRect(button->mapTo(stamp, QPoint(0, 0)), button->size()).translated(content.topLeft());
}

// A button wins over the row around it. Elsewhere a country that can be toggled answers as one
// large part, "country", and an empty name means there is nothing to press.
QString LocationsDelegate::partAt(const QModelIndex& index, const QRect& rect, const QPoint& position) const {
    if (QAbstractButton* button = buttonAt(index, rect, position))
        return button->objectName();
    const LocationsItem& item = m_rows.at(index.row());
    return item.kind == Kind::country && item.country.togglable ? QStringLiteral("country") : QString();
}

bool LocationsDelegate::editorEvent(QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) {
    const RowPointer::Outcome outcome = m_pointer.event(event, option, index);
    // The signal carries the row's key and not its index, since a click may change the rows. After
    // it only the local outcome is read, so the item may be gone by then.
    if (!outcome.clicked.isEmpty())
        Q_EMIT clicked(m_rows.at(index.row()).key, outcome.clicked);
    return outcome.taken;
}

} // namespace corvane
