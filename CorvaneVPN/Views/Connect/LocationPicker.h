#pragma once

#include "Screens/LocationPicker/LocationPickerScreen.h"

#include <QWidget>

#include <functional>

namespace corvane {

class EmptyCard;
class PlaceListView;
class SearchField;

// The sheet in which the person picks the place of their IP: dedicated IPs, the smart choice and
// the shared locations grouped by country, narrowed by one search. Every pick closes it. Its lines
// are one item view over the screen's rows, made once; a search or a model change only tells the
// view which rows came, went or changed.
class LocationPicker : public QWidget {
    Q_OBJECT
public:
    LocationPicker(AppModel& model, std::function<void()> close, QWidget* parent = nullptr);

    LocationPickerScreen& screen() { return m_screen; }
    void pick(const ConnectTarget& target);
    void setSearch(const QString& search);
    void toggleCountry(const QString& countryCode);
    SearchField* searchField() const { return m_search; }
    PlaceListView* list() const { return m_list; }
    // Where the row of that name ("pickerLocation-de-fsn", "pickerCountry-US") is in the list's
    // viewport; empty while there is no such row.
    QRect rowRect(const QString& key) const;

private:
    void choose(const QModelIndex& index);

    AppModel& m_model;
    std::function<void()> m_close;
    LocationPickerScreen m_screen;
    SearchField* m_search;
    PlaceListView* m_list;
    QWidget* m_emptyBox;
    EmptyCard* m_empty;
};

} // namespace corvane
