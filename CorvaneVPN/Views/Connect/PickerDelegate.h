#pragma once

#include "Screens/LocationPicker/LocationPickerDecisions.h"

#include "Kit/Paint/RowPictures.h"

#include <QStyledItemDelegate>

namespace corvane {

class PickerRows;
class PickerCountryStamp;
class PickRowStamp;
class Text;

// Paints the picker's lines in the kit's look: each line is drawn by one hidden row of kit widgets
// of its kind, set to the line's values and rendered in place, so a list of thousands costs the
// rows on screen. Places show a soft fill under the pointer, a firmer one when selected, and the
// focus ring after keyboard navigation.
class PickerDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    // The stamps live hidden under `owner`, where they read the look and the environment.
    PickerDelegate(const PickerRows& rows, QWidget* owner);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // Room under each line, as between the rows of a stack.
    static constexpr int kGap = 2;

private:
    QWidget* stampFor(int row) const;

    const PickerRows& m_rows;
    PickRowStamp* m_place;
    PickerCountryStamp* m_country;
    Text* m_section;
    int m_placeHeight;
    int m_countryHeight;
    int m_sectionHeight;
    mutable RowPictures<PickerItem> m_pictures;
};

} // namespace corvane
