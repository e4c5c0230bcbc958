/*
 * Drives a real LocationPicker over a preview AppModel and checks what a pick does to the model,
 * to the window's sheets and to the close callback, which each behaviour test counts. Rows are
 * painted inside one list rather than being widgets, so the tests find them by string key, through
 * rowRect for the mouse and through the current index for the keyboard. The last two tests rely on
 * that painting: one counts widgets made after the first build, the other compares repainted rows
 * with those of a newly built picker. Changes are followed by settle() before rows or pixels are
 * read.
 */
#include "../Support/PaintedAgain.h"
#include "../Support/Settle.h"
#include "ViewTestSupport.h"
#include "Views/Sheets/WindowSheets.h"
#include "WidgetCensus.h"

#include "Views/Connect/LocationPicker.h"
#include "Views/Locations/PlaceListView.h"
#include "Views/Locations/PlacePieces.h"

#include "Billing/MacSheets.h"
#include "Model/PreviewData.h"
#include "Preferences/Preferences.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

using namespace corvane;
using corvane::test::ViewTest;

namespace {

using LocationPickerTest = test::ViewTest;
using test::settle;

// A click where a person would click on the row of that name.
void clickRow(LocationPicker& picker, const QString& key) {
    // The rectangle is in the coordinates of the list's viewport, which is why the click goes
    // there and not to the picker. A key without a row gives an empty rectangle; the ASSERT then
    // leaves only this helper, and the calling test runs on with its own checks.
    const QRect rect = picker.rowRect(key);
    ASSERT_FALSE(rect.isEmpty()) << "no row " << key.toStdString();
    QTest::mouseClick(picker.list()->viewport(), Qt::LeftButton, {}, rect.center());
    settle();
}

} // namespace

TEST_F(LocationPickerTest, LockedPickOpensPlansAndKeepsTheTarget) {
    auto model = AppModel::preview();
    model->simulateFreeTier(true, 0.1);
    // Read after the free tier is on, so the comparison below covers the pick alone and not what
    // the change of tier may do to the target.
    const ConnectTarget before = *model->target();
    int closes = 0;
    LocationPicker picker(*model, [&] { ++closes; });
    // Takes the last shared location as a locked one, so the list must not be empty here. The pick
    // is made by a direct call, which needs no shown or laid out picker.
    const QString locked = pickerSharedLocations(*model, "").last().code;
    picker.pick(ConnectTarget::location(locked));
    EXPECT_EQ(model->target(), before);
    EXPECT_EQ(windowSheets(&picker).current(), MacSheet::plans());
    EXPECT_EQ(closes, 1);
}

TEST_F(LocationPickerTest, ClicksOpenACountryAndPickAPlace) {
    auto model = AppModel::preview();
    int closes = 0;
    LocationPicker picker(*model, [&] { ++closes; });
    picker.resize(600, 900);
    picker.show();
    settle();
    // An empty rectangle is how a row that isn't listed shows itself; the same key gets a real one
    // once the country has been clicked open.
    EXPECT_TRUE(picker.rowRect("pickerLocation-us-nyc").isEmpty()) << "a country starts closed";
    clickRow(picker, "pickerCountry-US");
    EXPECT_EQ(closes, 0) << "opening a country is no pick";
    clickRow(picker, "pickerLocation-us-nyc");
    EXPECT_EQ(model->target(), ConnectTarget::location("us-nyc"));
    EXPECT_EQ(closes, 1);

    // A section's caption does nothing.
    clickRow(picker, "pickerSection-Smart location");
    // The count runs over the whole test, so staying at 1 means the caption added nothing to the
    // close from the New York pick.
    EXPECT_EQ(closes, 1);
}

TEST_F(LocationPickerTest, TheArrowsStepOverCaptionsAndReturnPicks) {
    auto model = AppModel::preview();
    int closes = 0;
    LocationPicker picker(*model, [&] { ++closes; });
    picker.resize(600, 900);
    picker.show();
    // Keyboard focus is only given inside the active window, so the picker is activated before its
    // list takes the focus.
    QApplication::setActiveWindow(&picker);
    settle();
    picker.list()->setFocus(Qt::TabFocusReason);
    // Down from the first row to the smart row, never resting on a caption.
    QStringList visited;
    // Twelve steps are the limit, so a smart row that is never reached ends in the failed ASSERT
    // below with the visited keys, not in an endless loop.
    while (visited.size() < 12 && !visited.contains("pickerSmart")) {
        QTest::keyClick(picker.list(), Qt::Key_Down);
        ASSERT_TRUE(picker.list()->currentIndex().isValid());
        // The current index is translated to a key through the screen's rows, which works because
        // list row and screen row share the same numbering.
        visited.append(picker.screen().rows()->at(picker.list()->currentIndex().row()).key);
    }
    ASSERT_TRUE(visited.contains("pickerSmart")) << visited.join(", ").toStdString();
    EXPECT_TRUE(visited.filter("pickerSection-").isEmpty()) << visited.join(", ").toStdString();
    EXPECT_EQ(visited.first(), "pickerDedicated-d2")
        << "focus puts the first row current, the arrow the next";
    QTest::keyClick(picker.list(), Qt::Key_Return);
    settle();
    EXPECT_EQ(model->target(), ConnectTarget::smart());
    EXPECT_EQ(closes, 1);
}

// Typing, opening countries and every change of the model reach the open picker without making a
// widget: its rows are painted, not built.
TEST_F(LocationPickerTest, NoWidgetIsMadeAfterTheFirstBuild) {
    auto model = AppModel::preview();
    LocationPicker picker(*model, [] {});
    picker.resize(600, 900);
    picker.show();
    settle();
    // The census begins once the picker is shown and settled, so the widgets of the first build
    // don't count against the zero expected at the end.
    WidgetCensus census;
    const QDateTime start = PreviewData::now();
    for (int minute = 0; minute < 60; minute += 5) {
        // Twelve steps of five minutes alternate the state: minutes 0, 10, 20 and so on are
        // connecting, while 5, 15, 25 and so on are connected since that very minute.
        model->setMachine(ConnectionMachine(minute % 10 == 0
                                                ? ConnectionState::connecting()
                                                : ConnectionState::connected(start.addSecs(minute * 60)),
                                            start.addSecs(minute * 60)));
        settle();
    }
    model->select(ConnectTarget::location(QStringLiteral("us-va")));
    picker.toggleCountry(QStringLiteral("US"));
    model->preferences().setFavouriteLocations({QStringLiteral("fi-hel")});
    settle();
    QTest::keyClicks(picker.searchField()->lineEdit(), QStringLiteral("lon"));
    settle();
    picker.searchField()->lineEdit()->clear();
    picker.setSearch(QString());
    // Both lists are kept before they are emptied, so the picker goes through losing its rows and
    // getting the same ones back.
    const QList<DedicatedIP> ips = model->dedicatedIPs();
    const QList<Location> places = model->fetchedLocations();
    model->setDedicatedIPs({});
    model->setFetchedLocations({});
    settle();
    model->setFetchedLocations(places);
    model->setDedicatedIPs(ips);
    settle();
    // Forces a paint at once, so widgets made while painting would be counted too.
    picker.repaint();
    EXPECT_EQ(census.made(), 0) << census.list().toStdString();
}

// Rows painted again after their text, their width, the pick or the scheme changed show the change.
TEST_F(LocationPickerTest, RowsPaintedAgainShowWhatChanged) {
    auto model = AppModel::preview();
    LocationPicker picker(*model, [] {});
    picker.resize(600, 900);
    picker.show();
    // Builds a second picker on the same model at the asked size and grabs its list. It has no
    // earlier state to carry over, which makes its image the measure for the rows that were
    // painted again.
    const auto fresh = [&model](QSize size) {
        LocationPicker other(*model, [] {});
        other.resize(size);
        other.show();
        settle();
        return other.list()->grab().toImage();
    };
    test::expectRowsFollow<LocationPicker>(
        picker, [](LocationPicker& shown) -> QWidget* { return shown.list(); }, fresh,
        {test::renamingEveryPlace(*model),
         {"another pick", [&model] { model->select(ConnectTarget::location(QStringLiteral("fi-hel"))); }},
         {"a narrower picker", [&picker] { picker.resize(520, 900); }},
         {"the dark scheme", [] { ViewTest::useScheme(ColorScheme::dark); }}});
}
