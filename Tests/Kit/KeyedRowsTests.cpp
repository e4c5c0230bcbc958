#include "Kit/Support/KeyedRows.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QStringList>
#include <QVBoxLayout>

#include <vector>

using namespace corvane;

namespace {

// A column with a header above the keyed rows, drawn as text: the header "H", each row its label,
// each hairline that shows "-"; what is hidden is left out.
struct Column {
    explicit Column(RowDividers dividers) {
        auto* layout = new QVBoxLayout(&widget);
        layout->addWidget(new QLabel(QStringLiteral("H")));
        rows = KeyedRows<QLabel>(layout, {.offset = 1, .dividers = dividers});
    }

    void assign(const QStringList& keys, const QString& version = QStringLiteral("1")) {
        rows.assign(
            keys, [](const QString& key) { return key; },
            [this](const QString&) {
                ++made;
                return new QLabel;
            },
            [&version](QLabel* row, const QString& key, int index) {
                EXPECT_NE(row->parentWidget(), nullptr) << "a row never shows as a window of its own";
                row->setText(key + version + QString::number(index));
            });
    }

    QString drawn() const {
        QStringList parts;
        QLayout* layout = widget.layout();
        for (int i = 0; i < layout->count(); ++i) {
            QWidget* item = layout->itemAt(i)->widget();
            if (!item->isVisibleTo(&widget))
                continue;
            if (auto* label = qobject_cast<QLabel*>(item))
                parts << label->text();
            else if (qobject_cast<RowDivider*>(item))
                parts << QStringLiteral("-");
        }
        return parts.join(' ');
    }

    QWidget widget;
    KeyedRows<QLabel> rows;
    int made = 0;
};

struct Case {
    const char* name;
    RowDividers dividers;
    std::vector<QStringList> lists;
    std::vector<QString> drawn;
};

// Each list in turn: what the column draws after it; the rows of keys that stay are the same widgets.
TEST(KeyedRows, KeepsMakesRemovesAndOrdersRowsWithTheirHairlines) {
    const QStringList abc{"a", "b", "c"};
    const QStringList cab{"c", "a", "b"};
    const QStringList bd{"b", "d"};
    const std::vector<Case> cases{
        {"none", RowDividers::none, {abc, cab, bd, {}}, {"H a10 b11 c12", "H c10 a11 b12", "H b10 d11", "H"}},
        {"between",
         RowDividers::between,
         {abc, cab, bd, {}},
         {"H a10 - b11 - c12", "H c10 - a11 - b12", "H b10 - d11", "H"}},
        {"after",
         RowDividers::after,
         {abc, cab, bd, {}},
         {"H a10 - b11 - c12 -", "H c10 - a11 - b12 -", "H b10 - d11 -", "H"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Column column(c.dividers);
        QHash<QString, QPointer<QLabel>> seen;
        int expectedMade = 0;
        for (size_t step = 0; step < c.lists.size(); ++step) {
            SCOPED_TRACE(step);
            const QStringList& keys = c.lists[step];
            QList<QPointer<QLabel>> gone;
            for (auto it = seen.cbegin(); it != seen.cend(); ++it)
                if (!keys.contains(it.key()))
                    gone << it.value();
            for (const QString& key : keys)
                if (!seen.contains(key))
                    ++expectedMade;
            column.assign(keys);
            EXPECT_EQ(column.drawn(), c.drawn[step]);
            EXPECT_EQ(column.made, expectedMade) << "only rows for keys that came are made";
            EXPECT_EQ(column.rows.size(), keys.size());
            for (const QString& key : keys) {
                if (seen.contains(key)) {
                    EXPECT_EQ(column.rows.row(key), seen.value(key).data())
                        << "the row of " << key.toStdString();
                }
                seen[key] = column.rows.row(key);
            }
            // A row that went is out of the layout and hidden at once, but lives until the turn ends:
            // the click that removed it may still be running inside it.
            for (const QPointer<QLabel>& row : gone) {
                ASSERT_TRUE(row);
                EXPECT_TRUE(row->isHidden());
                EXPECT_EQ(column.widget.layout()->indexOf(row), -1);
            }
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            for (const QPointer<QLabel>& row : gone)
                EXPECT_FALSE(row) << "deleted once the turn is over";
            for (auto it = seen.begin(); it != seen.end();)
                it = keys.contains(it.key()) ? std::next(it) : seen.erase(it);
        }
    }
}

// A row that hides itself takes its hairline with it, and the row below it loses the one above when
// no row above shows.
TEST(KeyedRows, HairlinesFollowTheRowsThatShow) {
    Column between(RowDividers::between);
    between.assign({"a", "b", "c"});
    between.rows.row("b")->hide();
    EXPECT_EQ(between.drawn(), "H a10 - c12");
    between.rows.row("a")->hide();
    EXPECT_EQ(between.drawn(), "H c12");
    between.rows.row("b")->show();
    EXPECT_EQ(between.drawn(), "H b11 - c12");

    Column after(RowDividers::after);
    after.assign({"a", "b"});
    after.rows.row("a")->hide();
    EXPECT_EQ(after.drawn(), "H b11 -");
}

// A row that stays is shown anew with its item, at its new index.
TEST(KeyedRows, ShowsEveryItemAnewInTheRowItKeeps) {
    Column column(RowDividers::none);
    column.assign({"a", "b"});
    QLabel* b = column.rows.row("b");
    column.assign({"b", "a"}, QStringLiteral("2"));
    EXPECT_EQ(column.rows.row("b"), b);
    EXPECT_EQ(column.drawn(), "H b20 a21");
    EXPECT_EQ(column.made, 2);
}

} // namespace
