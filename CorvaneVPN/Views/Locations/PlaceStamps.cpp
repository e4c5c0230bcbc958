/*
 * Builds the two row widgets that place lists draw, with setters that fill them with one line's
 * values. The constructors create each piece once; the setters then show, hide and refill pieces,
 * so one row can stand for line after line. Nothing is reset between lines, so a caller has to
 * call each setter whose value may differ from the line before. Hidden pieces take no room in the
 * layout, and the rest close up around them.
 */
#include "Views/Locations/PlaceStamps.h"

#include "Views/Common/StatusTones.h"
#include "Views/Locations/PlacePieces.h"

#include "Color/Palette.h"
#include "Kit/Components/FlagBadge.h"
#include "Kit/Components/IconTile.h"
#include "Kit/Controls/Button.h"
#include "Kit/Disclosure/Chevron.h"
#include "Kit/Layout/Stack.h"
#include "Kit/Look/Look.h"
#include "Kit/Look/LookType.h"
#include "Kit/SmartLocation/SmartLocationViews.h"
#include "Kit/Status/ActiveStatus.h"
#include "Kit/Status/LoadBadge.h"
#include "Kit/Status/StarButton.h"
#include "Kit/Status/StatusPill.h"
#include "Kit/Symbols/Symbol.h"
#include "Kit/Text/Text.h"
#include "Type/CorvaneType.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace corvane {

namespace P = Corvane::Palette;

// Pieces are added in the order they appear from left to right. The stretch after the text column
// takes the spare width and so pushes the trailing address and all that follows it to the far
// edge.
PlaceRowStamp::PlaceRowStamp(const PlaceRowLook& look, QWidget* parent) : QWidget(parent) {
    setMinimumHeight(look.minimumHeight);
    auto* row = Stack::horizontal(this, look.spacing,
                                  Stack::Insets::symmetric(look.horizontalInset, look.verticalInset));
    m_flag = new FlagBadge(QString(), look.flagSize);
    row->addWidget(m_flag);
    m_bolt = new IconTile(QStringLiteral("bolt.fill"), Look::amberText, look.flagSize);
    row->addWidget(m_bolt);
    auto* text = Stack::column(look.textSpacing);
    auto* titleLine = Stack::row(8);
    m_title = new Text(QString(), CorvaneType::itemTitle());
    titleLine->addWidget(m_title);
    // The cast holds because lockTag() makes a SymbolView, though it returns a plain QWidget.
    m_lock = static_cast<SymbolView*>(lockTag());
    titleLine->addWidget(m_lock);
    m_pill = new StatusPill(QString(), StatusPill::Tone::neutral, true);
    titleLine->addWidget(m_pill);
    titleLine->addStretch(1);
    text->addLayout(titleLine);
    auto* detailLine = Stack::row(0);
    m_address = new Text(QString(), Look::address());
    detailLine->addWidget(m_address);
    m_detail = new Text(QString(), CorvaneType::caption());
    detailLine->addWidget(m_detail);
    detailLine->addStretch(1);
    text->addLayout(detailLine);
    row->addLayout(text);
    row->addStretch(1);
    m_trailingAddress = new Text(QString(), Look::address());
    row->addWidget(m_trailingAddress);
    m_latency = new LatencyText;
    row->addWidget(m_latency);
    m_load = new LoadBadge(LoadLevel::low);
    row->addWidget(m_load);
    m_star = new StarButton(QString::fromLatin1(kStar), false, QString());
    row->addWidget(m_star);
    // At least as wide as the widest button, so that the buttons of a list line up.
    m_end = new QWidget;
    m_end->setMinimumWidth(104);
    auto* end = Stack::horizontal(m_end, 6);
    // Keeps a control that is narrower than the minimum width against the trailing edge.
    end->addStretch(1);
    m_button = new CorvaneVPNButton(QString::fromLatin1(kAction), QString(),
                                    {CorvaneVPNButtonStyle::Variant::outline, 30});
    end->addWidget(m_button);
    m_connecting = new ActiveStatus(false);
    end->addWidget(m_connecting);
    m_connected = new ActiveStatus(true);
    end->addWidget(m_connected);
    row->addWidget(m_end);
    m_check = new SymbolView(QStringLiteral("checkmark"), {13, Font::Weight::bold}, Look::blueText);
    row->addWidget(m_check);
    // Running the setters once puts these pieces in the state of a line that lacks them, so a new
    // row doesn't show the placeholders it was built with, such as the low load badge or the star.
    setLeading(std::nullopt);
    setTitle(QString());
    setDetail(QString());
    setTrailingAddress(std::nullopt);
    setLoad(std::nullopt);
    setStar(std::nullopt);
    setEnd(End::none);
    setCheck(false);
}

void PlaceRowStamp::setLeading(const std::optional<QString>& flagCode, bool bolt) {
    // Flag and bolt are decided separately: a code alone shows the flag, no code with `bolt` true
    // shows the bolt, and both together would show both.
    m_flag->setHidden(!flagCode);
    m_flag->setCountryCode(flagCode.value_or(QString()));
    m_bolt->setHidden(!bolt);
}

void PlaceRowStamp::setTitle(const QString& title, bool locked,
                             const std::optional<StatusPillContent>& pill) {
    m_title->setText(title);
    m_lock->setHidden(!locked);
    m_pill->setHidden(!pill);
    // Without a pill the old content stays in the hidden widget; the call that shows the pill
    // again replaces it.
    if (pill)
        m_pill->setContent(pill->text, pillTone(pill->tone));
}

void PlaceRowStamp::setDetail(const QString& detail, const std::optional<QString>& address) {
    m_detail->setText(detail);
    m_address->setHidden(!address);
    // Emptied as well as hidden, so the widget doesn't hold on to the address of the line before.
    m_address->setText(address.value_or(QString()));
}

void PlaceRowStamp::setTrailingAddress(const std::optional<QString>& address) {
    m_trailingAddress->setHidden(!address);
    m_trailingAddress->setText(address.value_or(QString()));
}

void PlaceRowStamp::setLatency(const std::optional<MeasuredLatency>& latency) {
    // No latency is passed on as an empty reading, so the number of the line before isn't kept.
    // Unlike the other setters, this one leaves it to LatencyText what to show.
    std::optional<LatencyReading> reading;
    if (latency)
        reading = LatencyReading{latency->milliseconds, latency->measuredAt};
    // Shows only a reading, told against the environment's now.
    m_latency->setLatency(reading);
}

void PlaceRowStamp::setLoad(const std::optional<Location::Load>& load) {
    m_load->setHidden(!load);
    // A missing load becomes low only to give the hidden badge a value; it is never shown as low.
    m_load->setLoad(loadLevel(load.value_or(Location::Load::low)));
}

void PlaceRowStamp::setStar(const std::optional<bool>& favourite, const QString& label) {
    // One value carries three cases: nullopt hides the star, false shows it off and true shows it
    // on.
    m_star->setHidden(!favourite);
    m_star->setOn(favourite.value_or(false));
    m_star->setAccessibleName(label);
}

// At most one of the three controls shows. End::none hides their container too, which gives up its
// minimum width of 104, while the other cases keep it. For End::connecting, the container and
// m_connecting show, and the hidden button still takes `title` and `enabled`, by default empty and
// true.
void PlaceRowStamp::setEnd(End end, const QString& title, bool enabled) {
    m_end->setHidden(end == End::none);
    m_button->setHidden(end != End::button);
    m_button->setText(title);
    m_button->setEnabled(enabled);
    m_connecting->setHidden(end != End::connecting);
    m_connected->setHidden(end != End::connected);
}

void PlaceRowStamp::setCheck(bool shown) {
    m_check->setHidden(!shown);
}

// Keeps a copy of the look because setCountry() needs its count format later. The vertical inset
// is 0, so the height comes from countryMinimumHeight, 48 for the picker and 57 for the page,
// unless the content needs more.
CountryRowStamp::CountryRowStamp(const PlaceRowLook& look, QWidget* parent) : QWidget(parent), m_look(look) {
    setMinimumHeight(look.countryMinimumHeight);
    auto* row = Stack::horizontal(this, look.spacing, Stack::Insets::symmetric(look.horizontalInset, 0));
    m_flag = new FlagBadge(QString(), look.flagSize);
    row->addWidget(m_flag);
    auto* text = Stack::column(look.textSpacing);
    m_name = new Text(QString(), CorvaneType::itemTitle());
    text->addWidget(m_name);
    m_count = new Text(QString(), CorvaneType::caption());
    text->addWidget(m_count);
    row->addLayout(text);
    row->addStretch(1);
    m_badge = new CountryBadge;
    row->addWidget(m_badge);
    m_chevron = countryChevron(false);
    row->addWidget(m_chevron);
}

void CountryRowStamp::setCountry(const QString& flagCode, const QString& name, int places,
                                 const std::optional<QString>& badge, bool connected,
                                 std::optional<qreal> turn) {
    m_flag->setCountryCode(flagCode);
    m_name->setText(name);
    // With the page's look, 12 places read "12 cities"; the format has to keep its %1 for the
    // number to appear.
    m_count->setText(QString::fromLatin1(m_look.countFormat).arg(places));
    m_badge->setBadge(badge, connected);
    // Without a turn the chevron is hidden and put back to 0, so it doesn't keep the angle of the
    // country before.
    m_chevron->setHidden(!turn);
    m_chevron->setTurn(turn.value_or(0));
}

} // namespace corvane
