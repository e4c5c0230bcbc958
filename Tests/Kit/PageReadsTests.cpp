#include "Kit/Support/PageReads.h"

#include "Kit/Look/Environment.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QWidget>

#include <memory>

namespace corvane {
namespace {

class Account : public QObject {
    Q_OBJECT
public:
    int seats() const { return m_seats; }
    void setSeats(int seats) {
        m_seats = seats;
        Q_EMIT seatsChanged();
    }
    bool paid() const { return m_paid; }
    void setPaid(bool paid) {
        m_paid = paid;
        Q_EMIT paidChanged(paid);
    }
    // Derived from both.
    bool canInvite() const { return m_paid && m_seats > 0; }

Q_SIGNALS:
    void seatsChanged();
    void paidChanged(bool paid);

private:
    int m_seats = 0;
    bool m_paid = false;
};

constexpr auto seats = observed(&Account::seats, &Account::seatsChanged);
constexpr auto canInvite = observed(&Account::canInvite, &Account::seatsChanged, &Account::paidChanged);

// A page that reads through its reads: what it read is what it watches.
struct Page {
    explicit Page(Account& account, bool readsInvite = true) : account(account), readsInvite(readsInvite) {
        reads = new PageReads(&owner, [this] { refresh(); });
        reads->refreshNow();
    }
    void refresh() {
        ++refreshes;
        shownSeats = (*reads)(account, seats);
        if (readsInvite)
            shownInvite = (*reads)(account, canInvite);
    }

    Account& account;
    bool readsInvite;
    QObject owner;
    PageReads* reads;
    int refreshes = 0;
    int shownSeats = -1;
    bool shownInvite = false;
};

TEST(PageReads, AChangeOfEachValueReadRefreshesOnceOnTheNextTurn) {
    Account account;
    Page page(account);
    EXPECT_EQ(page.refreshes, 1);

    // Each signal of each value read, alone.
    account.setSeats(3);
    EXPECT_EQ(page.refreshes, 1) << "not inside the model's own change";
    QCoreApplication::processEvents();
    EXPECT_EQ(page.refreshes, 2);
    EXPECT_EQ(page.shownSeats, 3);
    account.setPaid(true);
    QCoreApplication::processEvents();
    EXPECT_EQ(page.refreshes, 3);
    EXPECT_TRUE(page.shownInvite) << "a derived value follows each of its sources";

    // Many changes in one turn, of one value or several, and a signal named by two values: once.
    account.setSeats(4);
    account.setSeats(5);
    account.setPaid(false);
    QCoreApplication::processEvents();
    EXPECT_EQ(page.refreshes, 4);
    EXPECT_EQ(page.shownSeats, 5);
    EXPECT_FALSE(page.shownInvite);
}

// What must never lag behind the model (a banner, a tray item) follows inside each change, and
// nothing is left for the next turn.
TEST(PageReads, AnAtOnceRefreshRunsInsideEachChange) {
    Account account;
    QObject owner;
    int refreshes = 0;
    int shown = -1;
    PageReads* reads = nullptr;
    reads = new PageReads(
        &owner,
        [&] {
            ++refreshes;
            shown = (*reads)(account, seats);
        },
        PageReads::Timing::atOnce);
    reads->refreshNow();
    account.setSeats(3);
    EXPECT_EQ(shown, 3);
    account.setSeats(4);
    EXPECT_EQ(shown, 4);
    EXPECT_EQ(refreshes, 3);
    EXPECT_FALSE(reads->isPending());
    QCoreApplication::processEvents();
    EXPECT_EQ(refreshes, 3);
}

TEST(PageReads, ARefreshNowDropsTheOneRequested) {
    Account account;
    Page page(account);
    account.setSeats(2);
    page.reads->refreshNow();
    EXPECT_EQ(page.refreshes, 2);
    QCoreApplication::processEvents();
    EXPECT_EQ(page.refreshes, 2);
}

// A value the page doesn't read (yet) doesn't refresh it; once read, it does.
TEST(PageReads, WatchesWhatItRead) {
    Account account;
    Page page(account, false);
    account.setPaid(true);
    QCoreApplication::processEvents();
    EXPECT_EQ(page.refreshes, 1);
    page.readsInvite = true;
    page.reads->refreshNow();
    account.setPaid(false);
    QCoreApplication::processEvents();
    EXPECT_EQ(page.refreshes, 3);
}

TEST(PageReads, NothingRefreshesAPageThatWentNorAfterTheModelWent) {
    auto account = std::make_unique<Account>();
    int refreshes = 0;
    {
        Page page(*account);
        account->setSeats(1);
        EXPECT_TRUE(page.reads->isPending());
        refreshes = page.refreshes;
    }
    QCoreApplication::processEvents(); // the request went with the page
    EXPECT_EQ(refreshes, 1);

    auto other = std::make_unique<Account>();
    Page page(*other);
    other.reset();
    account->setSeats(2);
    QCoreApplication::processEvents();
    EXPECT_EQ(page.refreshes, 1);
}

// A page that shows times counts from the instant it is shown at: a still picture's fixed one once
// it is placed under it, the clock's otherwise, without a redraw for every move.
TEST(PageReads, TimesCountFromTheInstantThePageIsShownAt) {
    const QDateTime fixed(QDate(2026, 12, 1), QTime(12, 0), Qt::UTC);
    QWidget page;
    QDateTime shown;
    int refreshes = 0;
    PageReads* reads = nullptr;
    reads = new PageReads(&page, [&] {
        ++refreshes;
        shown = reads->now();
    });
    reads->refreshNow();
    EXPECT_LE(qAbs(shown.secsTo(QDateTime::currentDateTimeUtc())), 60);

    QWidget plain;
    page.setParent(&plain);
    QCoreApplication::processEvents();
    EXPECT_EQ(refreshes, 1) << "no fixed instant there: nothing to redraw";

    QWidget still;
    EnvironmentValues::setFixedNow(&still, fixed);
    page.setParent(&still);
    QCoreApplication::processEvents();
    EXPECT_EQ(shown, fixed);

    const QDateTime later = fixed.addSecs(3600);
    EnvironmentValues::setFixedNow(&still, later);
    QCoreApplication::processEvents();
    EXPECT_EQ(shown, later);
    EXPECT_EQ(refreshes, 3);
    page.setParent(nullptr);
}

} // namespace
} // namespace corvane

#include "PageReadsTests.moc"
