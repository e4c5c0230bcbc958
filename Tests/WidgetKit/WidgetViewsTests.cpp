/*
 * Checks the small, medium and large widget views directly, without the shared store or a host
 * window. Each test builds a view from a made-up status, renders it at a fixed size, then finds
 * its children by type or object name. Taps run recording intents, so what a tap did is read from
 * the fixture's log. Object names such as connect and place:dedicated:d1 are therefore part of
 * what these tests rely on.
 */
#include "ViewTestSupport.h"
#include "WidgetStatuses.h"

#include "WidgetViews/ConnectionTimer.h"
#include "WidgetViews/FittedLine.h"
#include "WidgetViews/LargeStatusWidgetView.h"
#include "WidgetViews/MediumStatusWidgetView.h"
#include "WidgetViews/PlaceRowButton.h"
#include "WidgetViews/SmallStatusWidgetView.h"

#include "Kit/Text/Text.h"

#include <QTest>

using namespace corvane;
using namespace corvane::test;

namespace {

class WidgetViewsTest : public ViewTest {
protected:
    // GoogleTest builds a new fixture for each test, so every test starts with an empty log.
    std::shared_ptr<QStringList> log = std::make_shared<QStringList>();
    AnyIntent connect() const { return RecordingIntent{log, QStringLiteral("connect")}; }
};

QStringList rowNames(const QWidget& view) {
    QStringList names;
    for (const auto* row : view.findChildren<PlaceRowButton*>())
        if (row->isVisibleTo(&view))
            names << row->objectName();
    return names;
}

void click(QWidget& view, const QString& name) {
    auto* target = view.findChild<QAbstractButton*>(name);
    // A failed assertion leaves only this helper; the calling test goes on to its next line.
    ASSERT_TRUE(target) << name.toStdString();
    QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
}

} // namespace

TEST_F(WidgetViewsTest, SmallWidgetConnectsOnTapOnlyWhileOffAndSignedIn) {
    // Action needed appears both signed in and signed out, so that pair differs by sign-in alone:
    // the first can be tapped, the second can't.
    for (const auto& [status, tappable] :
         {std::pair{statusOf(Kind::off), true}, std::pair{statusOf(Kind::actionNeeded), true},
          std::pair{statusOf(Kind::actionNeeded, false), false},
          std::pair{statusOf(Kind::protected_, false), false},
          std::pair{statusOf(Kind::connecting), false}}) {
        SmallStatusWidgetView view(status, connect());
        render(&view, {142, 142});
        EXPECT_EQ(view.findChild<QAbstractButton*>(QStringLiteral("connect")) != nullptr, tappable);
        if (tappable) {
            // Anywhere on the widget: here on the state word.
            auto* word = view.findChild<FittedLine*>(QStringLiteral("word"));
            auto* button = view.findChild<QAbstractButton*>(QStringLiteral("connect"));
            QTest::mouseClick(button, Qt::LeftButton, {}, word->geometry().center());
            EXPECT_EQ(*log, QStringList{"connect"});
            // The log outlives each view in this loop; left uncleared, the second tappable case
            // would find two entries instead of one.
            log->clear();
        }
    }
}

TEST_F(WidgetViewsTest, SmallWidgetWordShrinksBeforeItIsCut) {
    SharedStatus status = statusOf(Kind::actionNeeded);
    SmallStatusWidgetView view(status, connect());
    render(&view, {142, 142});
    auto* word = view.findChild<FittedLine*>(QStringLiteral("word"));
    // Measured at the wide size first, as the reference for the narrow render of the same label.
    const int full = word->drawnFont().pixelSize();
    render(&view, {80, 142});
    EXPECT_LT(word->drawnFont().pixelSize(), full);
    // The font may lose at most a fifth: a 20 pixel word could go down to 16, but no further.
    EXPECT_GE(word->drawnFont().pixelSize(), int(full * 0.8));
}

TEST_F(WidgetViewsTest, MediumRowsConnectToTheirPlace) {
    SharedStatus status = statusOf(Kind::protected_, false);
    // A third dedicated place for a view built with 2. The two rows expected below show that d3 is
    // dropped and that locations are passed over, although Amsterdam comes first in the list.
    status.places.append(dedicated(QStringLiteral("d3"), QStringLiteral("Paris, FR")));
    MediumStatusWidgetView view(status, 2, recordingBuilder(log));
    render(&view, {336, 142});
    EXPECT_EQ(rowNames(view), (QStringList{"place:dedicated:d1", "place:dedicated:d2"}));
    EXPECT_TRUE(view.findChild<PlaceRowButton*>(QStringLiteral("place:dedicated:d1"))->isCurrent());
    EXPECT_FALSE(view.findChild<PlaceRowButton*>(QStringLiteral("place:dedicated:d2"))->isCurrent());
    click(view, QStringLiteral("place:dedicated:d2"));
    EXPECT_EQ(*log, QStringList{"dedicated:d2"});
    EXPECT_TRUE(view.findChild<ConnectionTimer*>(QStringLiteral("timer")));
    EXPECT_EQ(view.findChild<Text*>(QStringLiteral("subtitle"))->fullText(), "Your dedicated IP · Personal");

    // With only a location left there is nothing for this view to list, so the hint is expected in
    // place of rows.
    status.places = {location(QStringLiteral("nl-ams"), QStringLiteral("Amsterdam"))};
    MediumStatusWidgetView empty(status, 2, recordingBuilder(log));
    render(&empty, {336, 142});
    EXPECT_TRUE(rowNames(empty).isEmpty());
    EXPECT_EQ(empty.findChild<Text*>(QStringLiteral("hint"))->fullText(),
              "Pin a dedicated IP in the app to connect to it from here.");
}

TEST_F(WidgetViewsTest, LargeListShowsTheBiggestBudgetThatFits) {
    const SharedStatus status = statusOf(Kind::off);
    LargeStatusWidgetView view(status, connect(), recordingBuilder(log));
    // One above the largest budget expected below, so the first height passes the comparison;
    // after that the budget may only stay or fall as the height shrinks.
    int previous = 7;
    for (const int height : {900, 354, 300, 250, 200, 120}) {
        render(&view, {336, height});
        const int budget = view.shownRowBudget();
        EXPECT_LE(budget, previous) << height;
        EXPECT_EQ(rowNames(view).size(), budget) << height;
        auto* list = view.findChild<FittingPlaceList*>();
        // Looked up again after each render, and needs the list to have at least one direct child.
        const auto* shown = list->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly).constFirst();
        // A budget of one is let off the height check, since a single row may still be taller than
        // the space at the smallest heights.
        if (budget > 1) {
            EXPECT_LE(shown->sizeHint().height(), list->height()) << height;
        }
        previous = budget;
    }
    // Growing back from 120 must restore the full budget. Of the seven places six show, dedicated
    // ones first and then locations in list order, which leaves out São Paulo.
    render(&view, {336, 900});
    EXPECT_EQ(view.shownRowBudget(), 6);
    EXPECT_EQ(rowNames(view),
              (QStringList{"place:dedicated:d1", "place:dedicated:d2", "place:location:nl-ams",
                           "place:location:us-nyc", "place:location:jp-tyo", "place:location:au-syd"}));
    click(view, QStringLiteral("place:location:jp-tyo"));
    click(view, QStringLiteral("connect"));
    EXPECT_EQ(*log, (QStringList{"location:jp-tyo", "connect"}));
}

TEST_F(WidgetViewsTest, LargeWidgetPartsByState) {
    struct Case {
        const char* name;
        SharedStatus status;
        bool places;
        bool connect;
    };
    // Signed out shows neither part, while reconnecting keeps the list but drops the connect
    // button, so the two flags vary separately.
    const Case cases[] = {
        {"signed out", statusOf(Kind::off, false), false, false},
        {"action needed", statusOf(Kind::actionNeeded), true, true},
        {"off", statusOf(Kind::off), true, true},
        {"reconnecting", statusOf(Kind::reconnecting), true, false},
    };
    for (const Case& c : cases) {
        LargeStatusWidgetView view(c.status, connect(), recordingBuilder(log));
        render(&view, {336, 354});
        // Tests that the child exists, so a list or button that was merely hidden would still
        // count as present.
        EXPECT_EQ(view.findChild<FittingPlaceList*>() != nullptr, c.places) << c.name;
        EXPECT_EQ(view.findChild<QAbstractButton*>(QStringLiteral("connect")) != nullptr, c.connect)
            << c.name;
    }
}
