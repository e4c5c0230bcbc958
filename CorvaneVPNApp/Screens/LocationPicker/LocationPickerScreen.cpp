/*
 * Keeps the picker's search and opened countries and derives its rows and empty sentence from
 * them. A change is stored first and followed by updateNow; update then computes the complete list
 * again, so no row is patched by hand.
 */
#include "Screens/LocationPicker/LocationPickerScreen.h"

#include "Screens/ScreenClock.h"

#include "Preferences/Preferences.h"
#include "SmartLocation/SmartLocationModel.h"
#include "Support/Clock.h"

namespace corvane {

LocationPickerScreen::LocationPickerScreen(AppModel& model, QObject* parent)
    : LocationPickerScreen(model, systemClock(), parent) {}

LocationPickerScreen::LocationPickerScreen(AppModel& model, Clock& clock, QObject* parent)
    : PlaceListScreen(model, clock, parent) {
    // A virtual call from the base constructor would not reach this class's update, so the first
    // list is built here.
    updateNow();
}

LocationPickerScreen::~LocationPickerScreen() = default;

void LocationPickerScreen::setSearch(const QString& search) {
    if (m_search == search)
        return;
    m_search = search;
    updateNow();
}

void LocationPickerScreen::toggleCountry(const QString& countryCode) {
    // remove tells whether the country was open, so this closes an open one and otherwise falls
    // through to opening it.
    if (!m_openCountries.remove(countryCode))
        m_openCountries.insert(countryCode);
    updateNow();
}

PickOutcome LocationPickerScreen::pick(const ConnectTarget& target) {
    const PickOutcome outcome = pickOutcome(m_model, target);
    if (outcome == PickOutcome::select)
        m_model.select(target);
    return outcome;
}

void LocationPickerScreen::manage() {
    m_model.setScreen(Screen::locations);
}

void LocationPickerScreen::update() {
    m_places.refresh(m_model);
    const QList<PickerItem> items = pickerItems(m_model, m_places, m_search, m_openCountries, m_clock->now());
    bool anyPlace = false;
    // Section captions don't count, but a country header does, even while it is closed.
    for (const PickerItem& item : items)
        anyPlace = anyPlace || item.kind != PickerItem::Kind::section;
    m_showsEmpty = !anyPlace;
    m_emptyText = anyPlace ? QString() : pickerEmptyText(m_model, m_search);
    m_rows.assign(items);
}

} // namespace corvane
