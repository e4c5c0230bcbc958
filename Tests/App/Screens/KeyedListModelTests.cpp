/*
 * Replaces the contents of a keyed list model through assign() and checks which row signals come
 * out of it. A small row type turns strings into lists, one key per character, so a case can be
 * written as a before and an after. The first assign() fills the model, signal listeners are
 * attached next, and the second assign() is then the one they hear. The last test watches memory
 * instead, counting how many dropped items are still alive after each turn of the event loop.
 */
#include "Screens/KeyedListModel.h"

#include <gtest/gtest.h>

#include <memory>

#include <QAbstractItemModelTester>
#include <QCoreApplication>
#include <QPersistentModelIndex>
#include <QSignalSpy>

using namespace corvane;

namespace {

// The key is the row's identity and the value its content. Equality covers both, so the same key
// with another value is the same row, changed.
struct Row {
    QString key;
    int value = 0;
    bool operator==(const Row&) const = default;
};

// Makes one row per character, all with the same value. Two lists made with the default value can
// therefore differ only in which keys they hold and in their order.
QList<Row> rows(const QString& keys, int value = 0) {
    QList<Row> made;
    for (const QChar key : keys)
        made.append({QString(key), value});
    return made;
}

QString keysOf(const KeyedListModel<Row>& model) {
    QString keys;
    for (const Row& row : model.items())
        keys += row.key;
    return keys;
}

// The spies count from construction, so this is built after the assign() that fills the model;
// otherwise the filling would be counted too.
struct Announced {
    explicit Announced(QAbstractItemModel* model)
        : inserted(model, &QAbstractItemModel::rowsInserted),
          removed(model, &QAbstractItemModel::rowsRemoved), changed(model, &QAbstractItemModel::dataChanged),
          moved(model, &QAbstractItemModel::layoutChanged), reset(model, &QAbstractItemModel::modelReset) {}
    QSignalSpy inserted, removed, changed, moved, reset;
};

} // namespace

TEST(KeyedListModelTest, AnnouncesOnlyWhatDiffers) {
    struct Case {
        const char* name;
        QString before, after;
        int inserted, removed, moved;
    };
    // The numbers count signals, not rows: a run of neighbouring rows is one signal. From "ace" to
    // "abcde", b and d come in at separate places, which makes two. From "abcd" to "xdba", c goes,
    // x comes, and the rest turn from a, b, d into d, b, a in a single layout change.
    const Case cases[] = {
        {"same", "abcd", "abcd", 0, 0, 0},
        {"appended", "ab", "abcd", 1, 0, 0},
        {"inserted between", "ad", "abcd", 1, 0, 0},
        {"two runs in", "ace", "abcde", 2, 0, 0},
        {"removed runs", "abcdef", "adf", 0, 2, 0},
        {"into empty", "", "abc", 1, 0, 0},
        {"all gone", "abc", "", 0, 1, 0},
        {"moved", "abcd", "dabc", 0, 0, 1},
        {"moved and changed membership", "abcd", "xdba", 1, 1, 1},
        {"first rows again with a new one, the tail gone", "abcdefgh", "xabc", 1, 1, 0},
        {"first rows again reordered, the tail gone", "abcdefgh", "xbac", 1, 1, 1},
    };
    for (const Case& c : cases) {
        KeyedListModel<Row> model([](const Row& row) { return row.key; });
        // Attached before the first assign(), so the tester follows both changes; in Fatal mode a
        // broken model contract ends the run at once.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
        model.assign(rows(c.before));
        Announced announced(&model);
        model.assign(rows(c.after));
        EXPECT_EQ(keysOf(model), c.after) << c.name;
        EXPECT_EQ(announced.inserted.count(), c.inserted) << c.name;
        EXPECT_EQ(announced.removed.count(), c.removed) << c.name;
        EXPECT_EQ(announced.moved.count(), c.moved) << c.name;
        // All values are 0 before and after, so a dataChanged here would name a row that has no
        // difference.
        EXPECT_EQ(announced.changed.count(), 0) << c.name;
        EXPECT_EQ(announced.reset.count(), 0) << c.name;
    }
}

TEST(KeyedListModelTest, AChangedItemIsOneChangedRowAndAMovedRowKeepsItsIdentity) {
    KeyedListModel<Row> model([](const Row& row) { return row.key; });
    model.assign(rows(QStringLiteral("abcd")));
    // Taken on "c" at row 2, before the changes it has to survive.
    const QPersistentModelIndex c = model.index(2);
    Announced announced(&model);

    QList<Row> next = rows(QStringLiteral("abcd"));
    next[1].value = 7;
    model.assign(next);
    ASSERT_EQ(announced.changed.count(), 1);
    // The two arguments are the first and last index of the changed range; both at row 1 means
    // that "b" alone was announced.
    EXPECT_EQ(announced.changed.at(0).at(0).toModelIndex().row(), 1);
    EXPECT_EQ(announced.changed.at(0).at(1).toModelIndex().row(), 1);
    EXPECT_EQ(model.at(1).value, 7);

    // "c" goes from row 2 to row 0 and the persistent index must go with it, while "b" ends at row
    // 3.
    model.assign(rows(QStringLiteral("cdab")));
    EXPECT_EQ(c.row(), 0) << "a selection or focus on a moved row follows it";
    EXPECT_EQ(model.rowOf(QStringLiteral("b")), 3);
}

TEST(KeyedListModelTest, AChangeInManyPlacesResetsOnce) {
    KeyedListModel<Row> model([](const Row& row) { return row.key; });
    QList<Row> all;
    for (int i = 0; i < 1000; ++i)
        all.append({QString::number(i), i});
    model.assign(all);
    // Keeping the even numbers drops 1, 3, 5 and so on, which is 500 separate runs of one row. The
    // model is expected to answer with one reset in place of 500 removals.
    QList<Row> everyOther;
    for (int i = 0; i < 1000; i += 2)
        everyOther.append(all.at(i));
    Announced announced(&model);
    model.assign(everyOther);
    EXPECT_EQ(announced.reset.count(), 1);
    EXPECT_EQ(announced.removed.count(), 0);
    EXPECT_EQ(model.rowCount(), 500);
    EXPECT_EQ(model.at(499).key, QStringLiteral("998"));
}

// Rows before and after a run that came or went are told changed under their own row numbers, in
// the order a view meets them.
TEST(KeyedListModelTest, RowsAroundARunThatCameOrWentAreChangedWhereTheyAre) {
    struct Case {
        const char* name;
        QString before, after;
        // Keys whose value differs after.
        QString changed;
        QString announced;
    };
    // In the announced text + is inserted, - removed and ~ changed, each with its first and last
    // row. From "abcde" to "abe", c and d leave as -2-3; then a is changed at row 0 and e at row
    // 2, its number after the removal.
    const Case cases[] = {
        {"came at the top", "bcd", "abcd", "d", "+0-0 ~3-3"},
        {"appended", "abc", "abcde", "ab", "~0-1 +3-4"},
        {"went from between", "abcde", "abe", "ae", "-2-3 ~0-0 ~2-2"},
        {"came between", "ae", "abcde", "e", "+1-3 ~4-4"},
        {"only values", "abcd", "abcd", "bd", "~1-1 ~3-3"},
    };
    for (const Case& c : cases) {
        KeyedListModel<Row> model([](const Row& row) { return row.key; });
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
        model.assign(rows(c.before));
        QStringList announced;
        // One handler serves both signals because rowsInserted and rowsRemoved carry the same
        // arguments; only the sign in front differs. All handlers append to one list, which is
        // what makes the order between kinds of signal checkable.
        const auto note = [&announced](const char* what) {
            return [&announced, what](const QModelIndex&, int first, int last) {
                announced.append(QStringLiteral("%1%2-%3").arg(QLatin1String(what)).arg(first).arg(last));
            };
        };
        QObject::connect(&model, &QAbstractItemModel::rowsInserted, &model, note("+"));
        QObject::connect(&model, &QAbstractItemModel::rowsRemoved, &model, note("-"));
        QObject::connect(&model, &QAbstractItemModel::dataChanged, &model,
                         [&announced](const QModelIndex& from, const QModelIndex& to) {
                             announced.append(QStringLiteral("~%1-%2").arg(from.row()).arg(to.row()));
                         });
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        QSignalSpy moved(&model, &QAbstractItemModel::layoutChanged);
        QList<Row> after = rows(c.after);
        // The rows started with value 0, so giving 1 to the listed keys makes exactly those
        // differ.
        for (Row& row : after)
            row.value = c.changed.contains(row.key) ? 1 : 0;
        model.assign(after);
        EXPECT_EQ(announced.join(QLatin1Char(' ')), c.announced) << c.name;
        EXPECT_EQ(reset.count() + moved.count(), 0) << c.name;
        // Stops the test on a wrong count, so the loop below never asks for a row the model
        // doesn't have.
        ASSERT_EQ(model.rowCount(), after.size()) << c.name;
        for (int row = 0; row < after.size(); ++row)
            EXPECT_EQ(model.at(row), after.at(row)) << c.name << " row " << row;
    }
}

// A long tail that goes (an inbox reloaded to its first page) is freed after the change, a slice
// a turn of the event loop: no turn frees thousands of items at once, and in the end all are.
TEST(KeyedListModelTest, ADroppedTailIsFreedASliceATurn) {
    // Each item holds a share of one common pointer, so the pointer's use count tells how many
    // items are still in memory, wherever they are kept.
    struct Held {
        QString key;
        std::shared_ptr<int> life;
        bool operator==(const Held&) const = default;
    };
    const auto life = std::make_shared<int>(0);
    // One share belongs to the local variable itself and is taken off.
    const auto alive = [&life] { return int(life.use_count()) - 1; };
    // Two and a half slices, so that freeing the tail can't end on a slice boundary.
    constexpr int kListed = int(KeyedListModel<Held>::kFreedPerTurn) * 5 / 2;
    KeyedListModel<Held> model([](const Held& item) { return item.key; });
    {
        // The list is moved into the model inside its own block, so no copy left in the test adds
        // to the count.
        QList<Held> listed;
        for (int i = 0; i < kListed; ++i)
            listed.append({QStringLiteral("k%1").arg(i), life});
        model.assign(std::move(listed));
    }
    ASSERT_EQ(alive(), kListed);
    {
        QList<Held> firstPage{{QStringLiteral("new"), life}};
        for (int i = 0; i < 20; ++i)
            firstPage.append({QStringLiteral("k%1").arg(i), life});
        model.assign(std::move(firstPage));
    }
    ASSERT_EQ(model.rowCount(), 21);
    // The 21 listed rows and the kListed - 20 dropped ones make kListed + 1 items: the dropped
    // tail is still held when assign() returns.
    EXPECT_EQ(alive(), kListed + 1) << "freed within the change";
    int turns = 0;
    // The limit of 100 turns makes the test fail, not hang, if the items are never freed.
    while (alive() > 21 && turns < 100) {
        const int before = alive();
        QCoreApplication::processEvents();
        ++turns;
        EXPECT_LE(before - alive(), int(KeyedListModel<Held>::kFreedPerTurn)) << "turn " << turns;
    }
    EXPECT_EQ(alive(), 21);
    // What has to go is two and a half slices less 20 rows. At one slice a turn at most, that
    // takes a third turn as long as half a slice is more than 20 rows.
    EXPECT_GE(turns, 3);
}
