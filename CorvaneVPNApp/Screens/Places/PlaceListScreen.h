#pragma once

#include "Screens/Places/PlaceIndex.h"
#include "Screens/ScreenModel.h"

#include <memory>

namespace corvane {

class AppModel;
class Clock;
class ScreenClock;

// What a list of places follows: the application model, the favourites, the latencies and the
// clock by which a reading turns stale; and the index of its places. A subclass computes its
// lines in update() and calls updateNow() at the end of its constructor.
class PlaceListScreen : public ScreenModel {
    Q_OBJECT
public:
    ~PlaceListScreen() override;

    ScreenClock& clock() { return *m_clock; }

protected:
    PlaceListScreen(AppModel& model, Clock& clock, QObject* parent);

    AppModel& m_model;
    std::unique_ptr<ScreenClock> m_clock;
    PlaceIndex m_places;
};

} // namespace corvane
