/*
 * Hands a place list's sources of change, which are the model, the preferences, the smart location
 * and the clock, to follow().
 */
#include "Screens/Places/PlaceListScreen.h"

#include "Screens/ScreenClock.h"

#include "Model/AppModel.h"
#include "Preferences/Preferences.h"
#include "SmartLocation/SmartLocationModel.h"

namespace corvane {

PlaceListScreen::PlaceListScreen(AppModel& model, Clock& clock, QObject* parent)
    : ScreenModel(parent), m_model(model), m_clock(std::make_unique<ScreenClock>(clock)) {
    follow(&model);
    follow(&model.preferences());
    follow(&model.smartLocation());
    // A reading turns stale with time alone.
    follow(m_clock.get(), &ScreenClock::nowChanged);
}

// Defined here because destroying the unique_ptr needs the complete ScreenClock, which the header
// only declares.
PlaceListScreen::~PlaceListScreen() = default;

} // namespace corvane
