#pragma once

// The rows the place lists (the locations page, the location picker) paint: one hidden row of kit
// widgets per kind, set to a line's values and drawn in its place, so a list of thousands costs
// the rows on screen and looks exactly like the widgets it is made of.

#include "Screens/Locations/LocationsDecisions.h"

#include "Probing/MeasuredLatency.h"

#include "Kit/Paint/PaintedRows.h"

#include <QWidget>

#include <optional>

class QAbstractButton;
class QPainter;

namespace corvane {

class ActiveStatus;
class Chevron;
class CorvaneVPNButton;
class CountryBadge;
class FlagBadge;
class IconTile;
class LatencyText;
class LoadBadge;
class StarButton;
class StatusPill;
class SymbolView;
class Text;

// The metrics of a place list's rows: the picker's compact ones, the page's roomier ones.
struct PlaceRowLook {
    int spacing;
    int horizontalInset;
    int verticalInset;
    qreal flagSize;
    int textSpacing;
    int minimumHeight;
    int countryMinimumHeight;
    // "%1 locations" or "%1 cities" under a country's name.
    const char* countFormat;

    static PlaceRowLook picker() { return {12, 10, 0, 28, 1, 48, 48, "%1 locations"}; }
    static PlaceRowLook page() { return {14, 16, 12, 32, 2, 0, 57, "%1 cities"}; }
};

// One place: a flag (or the bolt), its name with the paid lock or a pill, a second line (after
// the address for a dedicated IP), then what the row ends with: an address, the latency, the load,
// the star, the connect button or the in-use state, the check mark. What a row lacks is hidden.
class PlaceRowStamp : public QWidget {
public:
    // The button and the star answer clicks under these names.
    static constexpr const char* kAction = "place.action";
    static constexpr const char* kStar = "place.star";

    PlaceRowStamp(const PlaceRowLook& look, QWidget* parent);

    // A flag of that country, or the bolt of the fastest free place, or neither.
    void setLeading(const std::optional<QString>& flagCode, bool bolt = false);
    void setTitle(const QString& title, bool locked = false,
                  const std::optional<StatusPillContent>& pill = {});
    void setDetail(const QString& detail, const std::optional<QString>& address = {});
    void setTrailingAddress(const std::optional<QString>& address);
    void setLatency(const std::optional<MeasuredLatency>& latency);
    void setLoad(const std::optional<Location::Load>& load);
    void setStar(const std::optional<bool>& favourite, const QString& label = {});
    // The button with `title`, enabled or not; or, in use, "Connected" or "Connecting"; or none.
    enum class End { none, button, connecting, connected };
    void setEnd(End end, const QString& title = {}, bool enabled = true);
    void setCheck(bool shown);

private:
    FlagBadge* m_flag;
    IconTile* m_bolt;
    Text* m_title;
    SymbolView* m_lock;
    StatusPill* m_pill;
    Text* m_address;
    Text* m_detail;
    Text* m_trailingAddress;
    LatencyText* m_latency;
    LoadBadge* m_load;
    StarButton* m_star;
    QWidget* m_end;
    CorvaneVPNButton* m_button;
    ActiveStatus* m_connecting;
    ActiveStatus* m_connected;
    SymbolView* m_check;
};

// A country of several places: flag, name and count, the chosen city's badge and the chevron,
// turned by how far the country is open.
class CountryRowStamp : public QWidget {
public:
    CountryRowStamp(const PlaceRowLook& look, QWidget* parent);

    // `turn` 0 is closed, 1 open; no chevron for a country that can't close.
    void setCountry(const QString& flagCode, const QString& name, int places,
                    const std::optional<QString>& badge, bool connected, std::optional<qreal> turn);

private:
    PlaceRowLook m_look;
    FlagBadge* m_flag;
    Text* m_name;
    Text* m_count;
    CountryBadge* m_badge;
    Chevron* m_chevron;
};

} // namespace corvane
