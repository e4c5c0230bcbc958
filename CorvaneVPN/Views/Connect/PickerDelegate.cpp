/*
 * Draws the picker's rows with three hidden widgets, one per kind of row, that are refilled for
 * whichever row is being drawn. The constructor measures them once to get a height per kind, and
 * sizeHint answers from those numbers. paint draws the background and focus ring itself, then
 * passes the row to m_pictures with a callback that fills the matching stamp. The rows are held by
 * reference and must outlive the delegate.
 */
#include "Views/Connect/PickerDelegate.h"

#include "Views/Locations/PlaceStamps.h"

#include "Screens/LocationPicker/PickerRows.h"

#include "Kit/Look/Look.h"
#include "Kit/Paint/FocusRing.h"
#include "Kit/Paint/RowHeights.h"
#include "Kit/Paint/Shapes.h"
#include "Kit/Text/Text.h"
#include "Type/CorvaneType.h"

#include <QLayout>
#include <QPainter>
#include <QPainterPath>

namespace corvane {

namespace {

// A minimum, not a fixed height: a stamp that asks for 40 gets 48, and one that asks for 56 keeps
// 56.
constexpr int kRowHeight = 48;
constexpr qreal kRadius = 8;

} // namespace

// One place: flag, two lines, an optional address, latency and load, and a check mark on the
// current target.
class PickRowStamp : public PlaceRowStamp {
public:
    explicit PickRowStamp(QWidget* parent) : PlaceRowStamp(PlaceRowLook::picker(), parent) {}

    void setContent(const PickRowContent& content) {
        setLeading(content.countryCode);
        setTitle(content.title);
        setDetail(content.detail);
        setTrailingAddress(content.trailing);
        setLatency(content.latency);
        setLoad(content.load);
        setCheck(content.selected);
    }
};

// A country of several places: flag, name and count, the chosen city's badge and the chevron.
class PickerCountryStamp : public CountryRowStamp {
public:
    explicit PickerCountryStamp(QWidget* parent) : CountryRowStamp(PlaceRowLook::picker(), parent) {}

    void setCountry(const PickerCountry& country) {
        // The last argument has three cases: 1 for an open country, 0 for a closed one, and no
        // value for one that can't be toggled.
        CountryRowStamp::setCountry(
            country.flagCode, country.country, country.places, country.badge, country.connected,
            country.togglable ? std::optional<qreal>(country.open ? 1 : 0) : std::nullopt);
    }
};

PickerDelegate::PickerDelegate(const PickerRows& rows, QWidget* owner)
    : QStyledItemDelegate(owner), m_rows(rows), m_place(new PickRowStamp(owner)),
      m_country(new PickerCountryStamp(owner)),
      m_section(new Text(QString(), CorvaneType::sectionCaption(), owner)) {
    m_section->setContentsMargins(10, 10, 0, 4);
    // Sample text, so that the caption is measured with a line of text in it; stampFor replaces it
    // with the real caption.
    m_section->setText(QStringLiteral("Section"));
    for (QWidget* stamp :
         {static_cast<QWidget*>(m_place), static_cast<QWidget*>(m_country), static_cast<QWidget*>(m_section)})
        stamp->hide();
    // Every picker measures its rows alike.
    const QString style = QStringLiteral("picker");
    m_placeHeight = rowHeight(style, QStringLiteral("place"),
                              [this] { return qMax(kRowHeight, m_place->layout()->sizeHint().height()); });
    m_countryHeight = rowHeight(style, QStringLiteral("country"), [this] {
        return qMax(kRowHeight, m_country->layout()->sizeHint().height());
    });
    m_sectionHeight =
        rowHeight(style, QStringLiteral("section"), [this] { return m_section->sizeHint().height(); });
}

// The gap is part of the row's height and paint takes it off again, so a place of height 48
// occupies 48 + kGap. The width is left at 0, as only heights are decided here.
QSize PickerDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const {
    switch (m_rows.at(index.row()).kind) {
    case PickerItem::Kind::section:
        return {0, m_sectionHeight + kGap};
    case PickerItem::Kind::place:
        return {0, m_placeHeight + kGap};
    case PickerItem::Kind::country:
        return {0, m_countryHeight + kGap};
    }
    return {};
}

// The returned widget is shared by all rows of its kind: the next call for that kind overwrites
// its content, so it has to be used before then.
QWidget* PickerDelegate::stampFor(int row) const {
    const PickerItem& item = m_rows.at(row);
    switch (item.kind) {
    case PickerItem::Kind::section:
        m_section->setText(item.caption);
        return m_section;
    case PickerItem::Kind::place:
        m_place->setContent(item.place);
        return m_place;
    case PickerItem::Kind::country:
        m_country->setCountry(item.country);
        return m_country;
    }
    return m_section;
}

void PickerDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                           const QModelIndex& index) const {
    const PickerItem& item = m_rows.at(index.row());
    // Takes the gap off the bottom, so the fill, the ring and the stamp stay clear of the next
    // row.
    const QRect rect = option.rect.adjusted(0, 0, 0, -kGap);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const bool hovered = option.state & QStyle::State_MouseOver;
    // Selection wins over hover: a selected place gets the fill at 1, one that is merely hovered
    // gets 0.5. Countries and sections get no fill.
    if (item.kind == PickerItem::Kind::place && (item.place.selected || hovered))
        Shapes::fillRounded(*painter, QRectF(rect), kRadius,
                            Shapes::resolved(Look::trackFill, item.place.selected ? 1 : 0.5));
    // The ring needs keyboard navigation as well as focus, so a row focused by a click shows none.
    if ((option.state & QStyle::State_HasFocus) && item.kind != PickerItem::Kind::section &&
        FocusRing::keyboardNavigating()) {
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect), kRadius, kRadius);
        FocusRing::paint(*painter, shape);
    }
    // Restored before the picture is drawn, so that it starts from the painter state the view
    // supplied.
    painter->restore();
    // The stamp is filled inside the callback, so its content is set only if the callback is
    // invoked.
    m_pictures.paint(*painter, item.key, item, rect, rect, [&] { return stampFor(index.row()); });
}

} // namespace corvane
