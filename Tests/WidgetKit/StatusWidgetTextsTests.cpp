/*
 * Checks the texts and choices behind the small, medium and large status widgets without building
 * a view. Each test starts from a ready-made status, removes or replaces single fields, and
 * compares the lines, buttons and place lists that come out. Together the cases fix which field
 * wins when several are present and what is shown when one is missing. The place lists are
 * compared by identifier, so their order counts.
 */
#include "WidgetStatuses.h"

#include "WidgetViews/StatusWidgetTexts.h"

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::test;
namespace T = StatusWidgetTexts;
using V = T::SmallDetails::Variant;

namespace {

// Keeps order and repeats, so a wrongly sorted or doubled list fails the comparison.
QStringList ids(const QList<Place>& places) {
    QStringList result;
    for (const Place& place : places)
        result << place.id;
    return result;
}

} // namespace

TEST(StatusWidgetTextsTest, SmallWidgetLinesAndButtonByState) {
    // A tunnel that is on but has neither place nor address: both lines must be empty strings, not
    // a hint to connect.
    SharedStatus bare = statusOf(Kind::connecting);
    bare.place.reset();
    bare.ip.reset();
    SharedStatus offNoNext = statusOf(Kind::off);
    offNoNext.next.reset();
    struct Case {
        const char* name;
        SharedStatus status;
        T::SmallDetails details;
        bool button;
    };
    // Signing out changes the small widget only while the tunnel is down: protected still shows
    // place and address, while off turns into the sign-in line. With action needed the text stays
    // the same, but the button goes away, since a tap connects only when signed in.
    const Case cases[] = {
        {"protected",
         statusOf(Kind::protected_),
         {V::placeAndAddress, "Frankfurt, DE", "203.0.113.14"},
         false},
        {"protected, signed out",
         statusOf(Kind::protected_, false),
         {V::placeAndAddress, "Frankfurt, DE", "203.0.113.14"},
         false},
        {"connecting, nothing known", bare, {V::placeAndAddress, "", ""}, false},
        {"action needed", statusOf(Kind::actionNeeded), {V::openApp, "Open CorvaneVPN", std::nullopt}, true},
        {"action needed, signed out",
         statusOf(Kind::actionNeeded, false),
         {V::openApp, "Open CorvaneVPN", std::nullopt},
         false},
        {"off", statusOf(Kind::off), {V::tapToConnect, "Tap to connect", "Next: Amsterdam"}, true},
        {"off, no next", offNoNext, {V::tapToConnect, "Tap to connect", std::nullopt}, true},
        {"signed out", statusOf(Kind::off, false), {V::openToSignIn, "Open to sign in", std::nullopt}, false},
        {"nothing published",
         SharedStatus::signedOut(),
         {V::openToSignIn, "Open to sign in", std::nullopt},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(T::smallDetails(c.status), c.details);
        EXPECT_EQ(T::smallConnectsOnTap(c.status), c.button);
    }
}

// A row is current only when the tunnel is on and the status's next place is that row's place.
TEST(StatusWidgetTextsTest, CurrentRowNeedsTheTunnelOnAndTheNamedPlace) {
    const SharedStatus on = statusOf(Kind::connecting);
    EXPECT_TRUE(T::isCurrent(on, on.places[1]));
    EXPECT_FALSE(T::isCurrent(on, on.places[3]));
    SharedStatus off = statusOf(Kind::off);
    // Names the very place asked about, so only the tunnel being off can make the answer false.
    off.next = off.places[1];
    EXPECT_FALSE(T::isCurrent(off, off.places[1]));
    SharedStatus noNext = on;
    // Without a next place no row is marked, even though the tunnel is on.
    noNext.next.reset();
    EXPECT_FALSE(T::isCurrent(noNext, on.places[1]));
}

TEST(StatusWidgetTextsTest, MediumTitleSubtitleAndTimer) {
    SharedStatus offBare = statusOf(Kind::off);
    offBare.next.reset();
    SharedStatus connecting = statusOf(Kind::connecting);
    SharedStatus offWithPlace = statusOf(Kind::off);
    // Both a place and a next place are now set, which shows their order in the title: the place
    // first, then the next place, then the application's name.
    offWithPlace.place = QStringLiteral("Paris");
    struct Case {
        const char* name;
        SharedStatus status;
        const char* title;
        const char* subtitle;
        bool timer;
    };
    // The timer shows for protected but not for connecting, though both have the same title and
    // subtitle.
    const Case cases[] = {
        {"protected", statusOf(Kind::protected_), "Frankfurt, DE", "Your dedicated IP · Personal", true},
        {"connecting since", connecting, "Frankfurt, DE", "Your dedicated IP · Personal", false},
        {"off, next", statusOf(Kind::off), "Amsterdam", "Tap a place to connect", false},
        {"off, place wins over next", offWithPlace, "Paris", "Tap a place to connect", false},
        {"off, nothing", offBare, "CorvaneVPN", "Tap a place to connect", false},
        {"signed out", SharedStatus::signedOut(), "CorvaneVPN", "Open to sign in", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The expected texts hold a middle dot, which takes more than one byte in UTF-8, so they
        // must be decoded as such.
        EXPECT_EQ(T::mediumTitle(c.status), QString::fromUtf8(c.title));
        EXPECT_EQ(T::mediumSubtitle(c.status), QString::fromUtf8(c.subtitle));
        EXPECT_EQ(T::showsTimer(c.status), c.timer);
    }
    SharedStatus noNote = statusOf(Kind::reconnecting);
    // While the tunnel is on the subtitle is the note itself. Without a note it stays empty and
    // doesn't fall back to the hint to tap a place.
    noNote.note.reset();
    EXPECT_EQ(T::mediumSubtitle(noNote), QString());
}

TEST(StatusWidgetTextsTest, MediumListsOnlyDedicatedIPsUpToTheLimit) {
    // Signed out on purpose: the list depends on the places and the limit, not on the account.
    SharedStatus status = statusOf(Kind::off, false);
    status.places.append(dedicated(QStringLiteral("d3"), QStringLiteral("Paris, FR")));
    // The limit cuts from the end: of d1, d2 and d3, a limit of 2 keeps the first two, and a limit
    // of 5 returns just the three there are.
    EXPECT_EQ(ids(T::mediumShownPlaces(status, 2)), (QStringList{"dedicated:d1", "dedicated:d2"}));
    EXPECT_EQ(ids(T::mediumShownPlaces(status, 5)),
              (QStringList{"dedicated:d1", "dedicated:d2", "dedicated:d3"}));
    EXPECT_TRUE(T::mediumShownPlaces(status, 0).isEmpty());
    // A negative limit means no rows, unlike the length -1 in Qt's own list functions, which means
    // everything.
    EXPECT_TRUE(T::mediumShownPlaces(status, -1).isEmpty());
    // With locations alone the list stays empty; they don't fill in for dedicated places.
    status.places = {location(QStringLiteral("nl-ams"), QStringLiteral("Amsterdam"))};
    EXPECT_TRUE(T::mediumShownPlaces(status, 2).isEmpty());
}

TEST(StatusWidgetTextsTest, LargeSubtitleByState) {
    SharedStatus placeOnly = statusOf(Kind::protected_);
    placeOnly.ip.reset();
    SharedStatus neither = statusOf(Kind::reconnecting);
    neither.place.reset();
    neither.ip.reset();
    SharedStatus offNoNext = statusOf(Kind::off);
    offNoNext.next.reset();
    struct Case {
        const char* name;
        SharedStatus status;
        const char* subtitle;
    };
    // While on, the separator appears only between two known parts, so a place without an address
    // stands alone. Action needed reads like off and names the next place, and signed out comes
    // before both.
    const Case cases[] = {
        {"on", statusOf(Kind::protected_), "Frankfurt, DE · 203.0.113.14"},
        {"on, place only", placeOnly, "Frankfurt, DE"},
        {"on, nothing", neither, ""},
        {"signed out", statusOf(Kind::off, false), "Open CorvaneVPN to sign in"},
        {"off, next", statusOf(Kind::off), "Next: Amsterdam"},
        {"off, no next", offNoNext, "Choose a place to connect"},
        {"action needed", statusOf(Kind::actionNeeded), "Next: Amsterdam"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(T::largeSubtitle(c.status), QString::fromUtf8(c.subtitle)) << c.name;
}

TEST(StatusWidgetTextsTest, LargeListTakesAtMostThreeDedicatedThenLocations) {
    const SharedStatus mixed = statusOf(Kind::off);
    SharedStatus fiveDedicated = mixed;
    // Five dedicated places and no locations, to reach the limit on dedicated rows before the
    // limit on rows.
    fiveDedicated.places.clear();
    for (const char* id : {"a", "b", "c", "d", "e"})
        fiveDedicated.places.append(dedicated(QString::fromLatin1(id), QString::fromLatin1(id)));
    struct Case {
        const char* name;
        SharedStatus status;
        int rows;
        QStringList dedicated;
        QStringList locations;
    };
    // Dedicated places come first, up to three, and locations get what is left: six rows give 2 +
    // 4, four give 2 + 2, and one row leaves no room for locations. With five dedicated places
    // only three are taken, and the other three rows stay unused.
    const Case cases[] = {
        {"six rows",
         mixed,
         6,
         {"dedicated:d1", "dedicated:d2"},
         {"location:nl-ams", "location:us-nyc", "location:jp-tyo", "location:au-syd"}},
        {"four rows", mixed, 4, {"dedicated:d1", "dedicated:d2"}, {"location:nl-ams", "location:us-nyc"}},
        {"one row", mixed, 1, {"dedicated:d1"}, {}},
        {"five dedicated", fiveDedicated, 6, {"dedicated:a", "dedicated:b", "dedicated:c"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const T::PlaceList list = T::largePlaceList(c.status, c.rows);
        EXPECT_EQ(ids(list.dedicated), c.dedicated);
        EXPECT_EQ(ids(list.locations), c.locations);
    }
    // Places and the connect button are separate choices. Action needed shows both, a tunnel that
    // is connecting has no connect button, and signed out with the tunnel off shows neither.
    EXPECT_TRUE(T::largeShowsPlaces(statusOf(Kind::actionNeeded)));
    EXPECT_TRUE(T::largeShowsConnect(statusOf(Kind::actionNeeded)));
    EXPECT_FALSE(T::largeShowsConnect(statusOf(Kind::connecting)));
    EXPECT_FALSE(T::largeShowsPlaces(statusOf(Kind::off, false)));
    EXPECT_FALSE(T::largeShowsConnect(statusOf(Kind::off, false)));
}
