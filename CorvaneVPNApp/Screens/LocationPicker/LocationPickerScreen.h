#pragma once

#include "Screens/LocationPicker/LocationPickerDecisions.h"
#include "Screens/LocationPicker/PickerRows.h"
#include "Screens/Places/PlaceListScreen.h"

#include <QProperty>
#include <QSet>

namespace corvane {

class Clock;

// What the location picker shows: its lines for the search, and the sentence when nothing is
// left; the search, the opened countries and a pick.
class LocationPickerScreen : public PlaceListScreen {
    Q_OBJECT
    Q_PROPERTY(bool showsEmpty READ showsEmpty NOTIFY showsEmptyChanged)
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY emptyTextChanged)
public:
    LocationPickerScreen(AppModel& model, Clock& clock, QObject* parent = nullptr);
    explicit LocationPickerScreen(AppModel& model, QObject* parent = nullptr);
    ~LocationPickerScreen() override;

    PickerRows* rows() { return &m_rows; }
    const PickerRows* rows() const { return &m_rows; }
    bool showsEmpty() const { return m_showsEmpty; }
    QString emptyText() const { return m_emptyText; }

    QString search() const { return m_search; }
    // The lines follow at once, so the key just typed shows its results.
    void setSearch(const QString& search);
    // Opens or closes a country's cities, at once.
    void toggleCountry(const QString& countryCode);
    // Selects the target, unless it is locked: then the plans are the answer and nothing changes.
    PickOutcome pick(const ConnectTarget& target);
    // The locations page, where dedicated IPs and favourites are managed.
    void manage();

Q_SIGNALS:
    void showsEmptyChanged();
    void emptyTextChanged();

private:
    void update() override;

    QString m_search;
    QSet<QString> m_openCountries;
    PickerRows m_rows;
    Q_OBJECT_BINDABLE_PROPERTY(LocationPickerScreen, bool, m_showsEmpty,
                               &LocationPickerScreen::showsEmptyChanged)
    Q_OBJECT_BINDABLE_PROPERTY(LocationPickerScreen, QString, m_emptyText,
                               &LocationPickerScreen::emptyTextChanged)
};

} // namespace corvane
