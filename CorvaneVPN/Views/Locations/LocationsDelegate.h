#pragma once

#include "Screens/Locations/LocationsRows.h"

#include "Kit/Paint/PaintedRows.h"
#include "Kit/Paint/RowPictures.h"

#include <QAbstractItemDelegate>
#include <QHash>
#include <QPersistentModelIndex>
#include <QPoint>
#include <QPointer>

#include <functional>
#include <utility>

class QAbstractButton;

namespace corvane {

class CountryRowStamp;
class EmptyCard;
class FilterChip;
class PlaceRowStamp;
class SectionHeader;
class ExpandToggle;
class SmartLocationCard;
class Text;

// Paints the locations page's lines in the kit's look: each kind of line is one hidden row of kit
// widgets (a section header, filter chips, the smart card, a place, a country, an empty card, a
// note), set to the line's values and drawn in its place, with the card around the rows of a list.
// A click on a button of a line is found on the same row; a click anywhere on a country opens it.
class LocationsDelegate : public QAbstractItemDelegate {
    Q_OBJECT
public:
    // The stamps live hidden in `view`, where they see its appearance and fixed time.
    LocationsDelegate(const LocationsRows& rows, QWidget* view);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // How far each country's cities show, 0 to 1, while they open or close; 1 for any other.
    void setOpening(std::function<qreal(const QString& countryCode)> opening) {
        m_opening = std::move(opening);
    }
    // The line's part under the room above it.
    QRect contentRect(const QModelIndex& index, const QRect& rect) const;
    // Where the button named `name` of the line at `rect` is, in the view's coordinates: a place's
    // "place.action" or "place.star", a caption's "list.toggle", a chip's "ownerChip-1" or
    // "planChip-free", the smart card's "smart.connect". Empty when the line has none showing.
    QRect buttonRect(const QModelIndex& index, const QRect& rect, const QString& name) const;
    // The pointer left the list.
    void clearHover() { m_pointer.leave(); }

    // The room above a line.
    static int gap(LocationsItem::Gap gap);

Q_SIGNALS:
    // A button of a line, or a country's header, was clicked.
    void clicked(const QString& key, const QString& button);

protected:
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

private:
    // The stamp showing the line, laid out at the size of its content.
    QWidget* stampFor(const LocationsItem& item, const QSize& size) const;
    QWidget* stampOf(const LocationsItem& item) const;
    int contentHeight(const LocationsItem& item, int width) const;
    qreal openAmount(const LocationsItem& item) const;
    void paintCard(QPainter& painter, const LocationsItem& item, const QRect& content) const;
    void makeOwnerChips(int count) const;
    void setOwnerChips(const QList<OwnerChip>& chips) const;
    QAbstractButton* buttonAt(const QModelIndex& index, const QRect& rect, const QPoint& position) const;
    // What a click at `position` takes: a button's name, or "country" for a country that opens.
    QString partAt(const QModelIndex& index, const QRect& rect, const QPoint& position) const;

    const LocationsRows& m_rows;
    QWidget* m_view;
    SectionHeader* m_caption;
    SectionHeader* m_summaryCaption;
    ExpandToggle* m_toggle;
    ExpandToggle* m_summaryToggle;
    QWidget* m_ownerChips;
    mutable QList<FilterChip*> m_ownerChipButtons;
    QWidget* m_planChips;
    QList<FilterChip*> m_planChipButtons;
    SmartLocationCard* m_smart;
    PlaceRowStamp* m_place;
    CountryRowStamp* m_country;
    EmptyCard* m_empty;
    Text* m_note;
    std::function<qreal(const QString&)> m_opening;
    // Heights of lines that don't wrap, by their shape; of wrapping ones, by text and width.
    mutable QHash<int, int> m_fixedHeights;
    mutable QHash<QString, int> m_heights;
    // The lines drawn last, with how far a country's chevron had turned.
    mutable RowPictures<std::pair<LocationsItem, qreal>> m_pictures;
    RowPointer m_pointer;
};

} // namespace corvane
