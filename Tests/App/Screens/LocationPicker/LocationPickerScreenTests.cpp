/*
 * Runs the location picker screen on a preview model and checks the lines it lists, the signals
 * its row model sends and the outcome of a pick. Lines are found by key, not by row number,
 * because searching, opening a country and new readings may change the list around them. Calls on
 * the screen itself show at once, while changes made in the model reach the rows on the next turn
 * of the event loop, so tests call drain() before they look.
 */
#include "Screens/LocationPicker/LocationPickerScreen.h"

#include "Model/PreviewData.h"
#include "Preferences/Preferences.h"
#include "Probing/LatencyProbing.h"
#include "SmartLocation/SmartLocationModel.h"
#include "Support/ManualClock.h"

#include "AwaitTask.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPersistentModelIndex>
#include <QSignalSpy>

using namespace corvane;

namespace {

QStringList keys(LocationPickerScreen& screen) {
    QStringList out;
    for (const PickerItem& item : screen.rows()->items())
        out.append(item.key);
    return out;
}

// Joining the keys makes one comparison of the whole list and lets a failure print it in readable
// form.
std::string text(const QStringList& list) {
    return list.join(QStringLiteral(", ")).toStdString();
}

// An unknown key fails the test but doesn't stop it: row 0 stands in, so the list must have at
// least one row.
const PickerItem& item(LocationPickerScreen& screen, const QString& key) {
    const auto row = screen.rows()->rowOf(key);
    EXPECT_TRUE(row.has_value()) << key.toStdString();
    return screen.rows()->at(row.value_or(0));
}

// Delivers what is already posted first, then lets the event loop handle whatever that brought
// about.
void drain() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// Answers every probe with the round trips it was given, per location code.
class FixedProber final : public LatencyProbing {
public:
    QHash<QString, double> ms;
    // A target without a given time still gets an entry, to which no reply is added. Nothing is
    // awaited inside, so the answer doesn't depend on a network or on timing.
    QCoro::Task<ProbeResults> probe(QList<ProbeTarget> targets, std::optional<PhysicalNetwork>) override {
        ProbeResults results;
        for (const ProbeTarget& target : targets) {
            ProbeResult result;
            if (ms.contains(target.code))
                result.repliesMs = {ms.value(target.code)};
            results.insert(target.code, result);
        }
        co_return results;
    }
};

} // namespace

TEST(LocationPickerScreenTest, LinesFollowTheSearchAndTheOpenedCountriesByIdentity) {
    auto model = AppModel::preview();
    LocationPickerScreen screen(*model);
    // Countries with a single place show that place directly. The US has two, so it is one country
    // line, and its cities are absent until it is opened.
    const QStringList closed = {"pickerSection-Dedicated IPs",
                                "pickerDedicated-d1",
                                "pickerDedicated-d2",
                                "pickerDedicated-d3",
                                "pickerDedicated-d4",
                                "pickerDedicated-d5",
                                "pickerSection-Smart location",
                                "pickerSmart",
                                "pickerSection-Locations · Shared IPs",
                                "pickerLocation-gb-lon-paid",
                                "pickerLocation-fi-hel",
                                "pickerLocation-de-fsn",
                                "pickerCountry-US"};
    EXPECT_EQ(text(keys(screen)), text(closed));
    // Dereferences the row without a check, so the key has to be in the list.
    const auto flags = [&](const QString& key) {
        return screen.rows()->flags(screen.rows()->index(*screen.rows()->rowOf(key)));
    };
    EXPECT_EQ(flags("pickerSection-Smart location"), Qt::NoItemFlags) << "a caption is never stepped on";
    EXPECT_TRUE(flags("pickerCountry-US") & Qt::ItemIsEnabled);

    QSignalSpy inserted(screen.rows(), &QAbstractItemModel::rowsInserted);
    QSignalSpy reset(screen.rows(), &QAbstractItemModel::modelReset);
    // Taken before the country opens, to show further down that this line is still the same one.
    const QPersistentModelIndex smart = screen.rows()->index(*screen.rows()->rowOf("pickerSmart"));
    screen.toggleCountry(QStringLiteral("US"));
    // The US line is the last of the 13 closed ones, so whatever follows them was added by opening
    // it.
    EXPECT_EQ(text(keys(screen).mid(closed.size())), "pickerLocation-us-va, pickerLocation-us-nyc");
    EXPECT_TRUE(item(screen, "pickerCountry-US").country.open);
    // Both cities arrive as one run, hence one signal for two rows.
    ASSERT_EQ(inserted.count(), 1) << "the cities come in below their country";
    EXPECT_EQ(reset.count(), 0);
    EXPECT_EQ(smart.data(Qt::DisplayRole).toString(), "Smart location");

    screen.setSearch(QStringLiteral("united s"));
    EXPECT_FALSE(keys(screen).contains("pickerSmart"));
    EXPECT_TRUE(keys(screen).contains("pickerLocation-us-nyc"));
    // A search holds the country open, so its line can't be toggled and loses its enabled flag,
    // just like a caption.
    EXPECT_FALSE(item(screen, "pickerCountry-US").country.togglable);
    EXPECT_EQ(flags("pickerCountry-US"), Qt::NoItemFlags) << "while searching a country stays open";
    EXPECT_FALSE(screen.showsEmpty());
}

TEST(LocationPickerScreenTest, TheEmptySentenceFollowsTheSearchAndTheList) {
    auto model = AppModel::preview();
    LocationPickerScreen screen(*model);
    // Whether the sentence is shown and what it says are announced separately. From "zz" to "zzz"
    // the sentence changes while its visibility doesn't, which gives two text signals but one for
    // showing.
    QSignalSpy emptyShown(&screen, &LocationPickerScreen::showsEmptyChanged);
    QSignalSpy sentence(&screen, &LocationPickerScreen::emptyTextChanged);
    EXPECT_FALSE(screen.showsEmpty());
    screen.setSearch(QStringLiteral("zz"));
    EXPECT_TRUE(screen.showsEmpty());
    EXPECT_EQ(screen.emptyText(), "Nothing matches “zz”.");
    EXPECT_EQ(screen.rows()->rowCount(), 0);
    screen.setSearch(QStringLiteral("zzz"));
    EXPECT_EQ(emptyShown.count(), 1) << "a second key that finds nothing shows nothing new";
    EXPECT_EQ(sentence.count(), 2);
    screen.setSearch(QString());
    EXPECT_FALSE(screen.showsEmpty());

    // The model's own changes arrive on the next turn.
    model->setDedicatedIPs({});
    model->setFetchedLocations({});
    drain();
    EXPECT_TRUE(screen.showsEmpty());
    EXPECT_EQ(screen.emptyText(), "No locations yet. They load from CorvaneVPN when you're online; "
                                  "they'll appear here once they arrive.");
}

TEST(LocationPickerScreenTest, APickSelectsOrAnswersWithThePlans) {
    auto model = AppModel::preview();
    // The free tier locks some places. As locked ones are sorted last, the last place below is one
    // that needs a plan and the first is open.
    model->simulateFreeTier(true, 0.1);
    LocationPickerScreen screen(*model);
    // Kept as a copy, to show that a pick answered with the plans leaves the target alone.
    const ConnectTarget before = *model->target();
    const QList<Location> places = pickerSharedLocations(*model, QString());
    EXPECT_EQ(screen.pick(ConnectTarget::location(places.last().code)), PickOutcome::showPlans);
    EXPECT_EQ(model->target(), before);
    const ConnectTarget open = ConnectTarget::location(places.first().code);
    EXPECT_EQ(screen.pick(open), PickOutcome::select);
    EXPECT_EQ(model->target(), open);
    // The model has its new target as soon as pick() returns, but the mark on the row follows a
    // turn later.
    drain();
    EXPECT_TRUE(item(screen, "pickerLocation-" + places.first().code).place.selected);
}

// Readings and the smart choice change under an open picker: the rows stay where they are and only
// the changed ones are announced; a reading turns stale with the minutes.
TEST(LocationPickerScreenTest, ReadingsChangeRowsInPlaceAndAgeWithTheClock) {
    auto model = AppModel::preview();
    model->preferences().setFavouriteLocations({QStringLiteral("de-fsn")});
    // The screen reads its time from this clock, so readings age when the test advances it and not
    // while it runs.
    ManualClock clock(QDateTime::currentDateTimeUtc());
    LocationPickerScreen screen(*model, clock);
    // Follows the line itself, so the checks below would notice if it were taken out and put back.
    const QPersistentModelIndex row = screen.rows()->index(*screen.rows()->rowOf("pickerLocation-de-fsn"));
    EXPECT_EQ(item(screen, "pickerLocation-de-fsn").place.latency, std::nullopt);
    QSignalSpy changed(screen.rows(), &QAbstractItemModel::dataChanged);
    QSignalSpy reset(screen.rows(), &QAbstractItemModel::modelReset);
    QSignalSpy moved(screen.rows(), &QAbstractItemModel::layoutChanged);

    auto prober = std::make_shared<FixedProber>();
    prober->ms = {{QStringLiteral("de-fsn"), 23}};
    // The prober has to be in place before the probe starts, and the probe is awaited so that its
    // reading is stored before the choice is recorded. The reading goes to the location's row and
    // the choice to the detail of the smart row.
    model->smartLocation().setProber(prober);
    const Location fsn = *model->location(QStringLiteral("de-fsn"));
    test::await(model->smartLocation().probe({fsn}, std::nullopt, QStringLiteral("test")));
    model->smartLocation().recordChoice(fsn, 23, 1, false);
    drain();

    EXPECT_EQ(reset.count() + moved.count(), 0);
    // An invalid index has row -1, so the test stops here before using it to read the rows.
    ASSERT_TRUE(row.isValid());
    EXPECT_EQ(screen.rows()->at(row.row()).key, "pickerLocation-de-fsn");
    ASSERT_TRUE(screen.rows()->at(row.row()).place.latency.has_value());
    EXPECT_EQ(screen.rows()->at(row.row()).place.latency->milliseconds, 23);
    EXPECT_FALSE(screen.rows()->at(row.row()).latencyStale);
    const QString smartDetail = item(screen, "pickerSmart").place.detail;
    EXPECT_EQ(smartDetail, model->smartLocation().subtitle());
    EXPECT_TRUE(smartDetail.contains(fsn.country)) << smartDetail.toStdString();
    // Two lines have changed, the place and the smart one. They may be announced together or
    // apart, so only a minimum is asked for.
    EXPECT_GE(changed.count(), 1);

    // Forgets the signals of the reading itself, so the count below belongs to the clock alone.
    // The reading was fresh above and has to be stale after 11 minutes.
    changed.clear();
    clock.advance(std::chrono::minutes(11));
    drain();
    EXPECT_TRUE(screen.rows()->at(row.row()).latencyStale);
    ASSERT_EQ(changed.count(), 1) << "only the aged reading's row is announced";
    EXPECT_EQ(changed.first().at(0).value<QModelIndex>().row(), row.row());
}
