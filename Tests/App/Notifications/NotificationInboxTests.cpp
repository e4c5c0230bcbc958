// The inbox: pages, the unread count and its badge, reading, dismissing, and sessions apart.

#include "NotificationsService.h"

#include "Links/Links.h"

using namespace corvane;
using namespace corvane::notificationstest;
using test::await;

namespace {

using NotificationInbox = NotificationsService;

} // namespace

// Covers the two sides of signing in: a reload before it sends nothing although answers are ready,
// and a start after it loads the page and the count, asks for a token and sets the badge.
TEST_F(NotificationInbox, StartingLoadsTheFirstPageAndTheCountAndShowsItOnTheBadge) {
    server.on("GET", kNotifications, pageResponse({itemJson("n-1"), itemJson("n-2", true)}, 1, 3));
    server.on("GET", kUnreadCount, unreadResponse(7));
    await(model.reload());
    EXPECT_TRUE(server.requests().isEmpty()) << "signed out: nothing is asked";
    EXPECT_FALSE(model.loading());

    startWith({itemJson("n-1"), itemJson("n-2", true)}, 7);
    // startWith scripted a single page, page 1 of 1. This answer says page 1 of 3, so the reload
    // is what makes hasMore() true.
    server.on("GET", kNotifications, pageResponse({itemJson("n-1"), itemJson("n-2", true)}, 1, 3));
    await(model.reload());

    EXPECT_EQ(itemIDs(), QStringList({"n-1", "n-2"}));
    // The count comes from its own request and not from the list, which holds just one unread
    // item.
    EXPECT_EQ(model.unread(), 7);
    EXPECT_TRUE(model.hasMore());
    EXPECT_EQ(model.error(), std::nullopt);
    // The start asks once, and the reload after it doesn't ask again.
    EXPECT_EQ(tokenRequests, 1) << "a session start asks for a device token";
    EXPECT_EQ(model.permission(), platform::AuthorizationStatus::authorized);
    const auto page = server.requests("GET", kNotifications).last();
    EXPECT_EQ(page.query.toString(), QStringLiteral("page=1&perPage=20"));
    // Badges arrive over the bus some time after the model has changed, so the test waits for one.
    // ASSERT stops the test here if none came, since last() needs a list that isn't empty.
    ASSERT_TRUE(service.waitForBadges(1));
    EXPECT_EQ(service.badges().last().count, 7);
    EXPECT_TRUE(service.badges().last().visible);
    EXPECT_EQ(service.badges().last().appUri, QStringLiteral("application://com.hollin.corvanevpn.desktop"));
}

TEST_F(NotificationInbox, AFailedPartOfAReloadKeepsWhatWasShownAndSaysSo) {
    startWith({itemJson("n-1")}, 1);
    // The page succeeds and the count fails. The two are applied together or not at all, so the
    // fetched n-9 is not shown beside an old count.
    server.on("GET", kUnreadCount, failure());
    server.on("GET", kNotifications, pageResponse({itemJson("n-9")}));
    await(model.reload());
    EXPECT_EQ(itemIDs(), QStringList({"n-1"}));
    EXPECT_EQ(model.unread(), 1);
    EXPECT_EQ(model.error(), QStringLiteral("Couldn't load your notifications."));
    EXPECT_FALSE(model.loading());

    // A scripted answer stays until it is replaced, so the page still answers n-9 and this reload
    // succeeds in both parts.
    server.on("GET", kUnreadCount, unreadResponse(0));
    await(model.reload());
    EXPECT_EQ(itemIDs(), QStringList({"n-9"}));
    EXPECT_EQ(model.error(), std::nullopt) << "a good reload clears it";
}

TEST_F(NotificationInbox, MorePagesAppendOnlyNewItems) {
    server.on("GET", kNotifications, pageResponse({itemJson("n-1"), itemJson("n-2")}, 1, 3));
    server.on("GET", kUnreadCount, unreadResponse(2));
    await(model.start(QStringLiteral("d-1")));

    // The second page repeats n-2, as happens when a new message pushes the list down between two
    // loads. Items are told apart by id, so two and two make three.
    server.on("GET", kNotifications, pageResponse({itemJson("n-2"), itemJson("n-3")}, 2, 3));
    await(model.loadMore());
    EXPECT_EQ(itemIDs(), QStringList({"n-1", "n-2", "n-3"}));
    EXPECT_TRUE(model.hasMore());
    EXPECT_EQ(server.requests("GET", kNotifications).last().query.queryItemValue(QStringLiteral("page")),
              QStringLiteral("2"));

    // A failed page must not move the position on. The pages asked for are 1, 2, 3 (which fails)
    // and 3 again, so nothing is skipped.
    server.on("GET", kNotifications, failure());
    await(model.loadMore());
    EXPECT_EQ(model.error(), QStringLiteral("Couldn't load more notifications."));
    EXPECT_EQ(itemIDs(), QStringList({"n-1", "n-2", "n-3"}));

    // Page 3 of 3 is the last one, which turns hasMore() off.
    server.on("GET", kNotifications, pageResponse({itemJson("n-4")}, 3, 3));
    await(model.loadMore());
    EXPECT_EQ(itemIDs(), QStringList({"n-1", "n-2", "n-3", "n-4"}));
    EXPECT_FALSE(model.hasMore());
    EXPECT_EQ(model.error(), QStringLiteral("Couldn't load more notifications."))
        << "only a reload clears it";
    EXPECT_EQ(server.requests("GET", kNotifications).last().query.queryItemValue(QStringLiteral("page")),
              QStringLiteral("3"));

    // The number of requests is compared before and after, because the result of loadMore() alone
    // wouldn't show whether the service had been asked.
    const qsizetype asked = server.requests("GET", kNotifications).size();
    await(model.loadMore());
    EXPECT_EQ(server.requests("GET", kNotifications).size(), asked) << "no later page";
}

TEST_F(NotificationInbox, OneLoadMoreRunsAtATime) {
    server.on("GET", kNotifications, pageResponse({itemJson("n-1")}, 1, 3));
    server.on("GET", kUnreadCount, unreadResponse(1));
    await(model.start(QStringLiteral("d-1")));
    // Holding the answer keeps the first loadMore() under way while the second one is called.
    server.hold("GET", kNotifications);
    server.on("GET", kNotifications, pageResponse({itemJson("n-2")}, 2, 3));
    QCoro::Task<> first = model.loadMore();
    // The start made the first request, so the second one is this loadMore().
    awaitRequests("GET", kNotifications, 2);
    // This call has to return by itself while the answer is still held. If it waited for the first
    // one, the await could not finish, since the release comes after it.
    await(model.loadMore());
    EXPECT_EQ(server.requests("GET", kNotifications).size(), 2);
    server.release("GET", kNotifications);
    // The first task is run to its end before the list is looked at, as it is what appends n-2.
    await(std::move(first));
    EXPECT_EQ(itemIDs(), QStringList({"n-1", "n-2"}));
}

TEST_F(NotificationInbox, OpeningAnItemGoesWhereItLeadsAndMarksItReadOnceAndAtTheServiceLater) {
    // Two items are unread but the count is 1, so that opening both would take the count below
    // zero if nothing held it there.
    startWith({itemJson("n-1", false, "corvanevpn://devices"), itemJson("n-2", true, "https://example.org/x"),
               itemJson("n-3")},
              1);
    server.on("POST", kNotifications + QStringLiteral("/n-1/read"), dataResponse(itemJson("n-1", true)));

    // open() isn't awaited: the destination, the read date and the count change during the call,
    // and the request to the service follows.
    model.open(model.items()[0]);
    EXPECT_EQ(model.pendingDestination(), NotificationDestination::screen(Screen::devices));
    EXPECT_TRUE(model.items()[0].isRead());
    EXPECT_EQ(model.unread(), 0);
    awaitRequests("POST", kNotifications + QStringLiteral("/n-1/read"));

    // A read item: its link still leads somewhere, nothing is counted or sent.
    model.open(model.items()[1]);
    EXPECT_EQ(model.pendingDestination(),
              NotificationDestination::web(QUrl(QStringLiteral("https://example.org/x"))));
    // No link leaves the destination; an unread item with the count at 0 keeps 0.
    server.on("POST", kNotifications + QStringLiteral("/n-3/read"), dataResponse(itemJson("n-3", true)));
    model.open(model.items()[2]);
    EXPECT_EQ(model.pendingDestination(),
              NotificationDestination::web(QUrl(QStringLiteral("https://example.org/x"))));
    EXPECT_EQ(model.unread(), 0);
    awaitRequests("POST", kNotifications + QStringLiteral("/n-3/read"));
    // Checked last, after the request for n-3 has arrived, so that a mark sent for n-2 would have
    // had time to come in.
    EXPECT_TRUE(server.requests("POST", kNotifications + QStringLiteral("/n-2/read")).isEmpty());
}

// The read mark is shown before the service has agreed. When it refuses, the model drops its own
// view and takes the service's, here from 0 unread back to 2.
TEST_F(NotificationInbox, AReadMarkTheServiceRefusesReloadsTheInbox) {
    startWith({itemJson("n-1")}, 1);
    server.on("POST", kNotifications + QStringLiteral("/n-1/read"), failure(404));
    server.on("GET", kNotifications, pageResponse({itemJson("n-1"), itemJson("n-5")}));
    server.on("GET", kUnreadCount, unreadResponse(2));
    model.open(model.items()[0]);
    EXPECT_EQ(model.unread(), 0);
    // The start made the first count request, so a second one means that the refusal has led to a
    // reload. Waiting for it must come before awaitLoaded(), which returns at once while no load
    // has begun.
    awaitRequests("GET", kUnreadCount, 2);
    awaitLoaded();
    EXPECT_EQ(model.unread(), 2);
    EXPECT_EQ(itemIDs(), QStringList({"n-1", "n-5"}));
    // The service still lists n-1 as unread, and its copy replaces the one that was marked here.
    EXPECT_FALSE(model.items()[0].isRead());
    EXPECT_EQ(model.error(), std::nullopt) << "the refusal itself is not shown";
}

TEST_F(NotificationInbox, MarkingAllKeepsEarlierReadDatesAndZeroesTheCountBeforeTheAnswer) {
    startWith({itemJson("n-1"), itemJson("n-2", true), itemJson("n-3")}, 2);
    const QDateTime earlier = *model.items()[1].readAt;
    // The answer is held so that the checks up to the release see what markAllRead() does by
    // itself.
    server.hold("POST", kReadMessages);
    server.on("POST", kReadMessages, unreadResponse(0));
    QCoro::Task<> marking = model.markAllRead();
    EXPECT_EQ(model.unread(), 0);
    EXPECT_EQ(model.items()[1].readAt, earlier);
    // The dates must exist before they are compared, because two missing dates would also be
    // equal.
    ASSERT_TRUE(model.items()[0].readAt && model.items()[2].readAt);
    // The items marked together share one read date.
    EXPECT_EQ(model.items()[0].readAt, model.items()[2].readAt);
    // The start sent a badge with 2 and the marking sends one with 0. A count of 0 is sent as a
    // hidden badge, not left out.
    ASSERT_TRUE(service.waitForBadges(2));
    EXPECT_EQ(service.badges().last().count, 0);
    EXPECT_FALSE(service.badges().last().visible);
    server.release("POST", kReadMessages);
    await(std::move(marking));
    EXPECT_EQ(server.requests("POST", kReadMessages).last().json().object(), QJsonObject({{"all", true}}));

    server.on("POST", kReadMessages, failure());
    server.on("GET", kUnreadCount, unreadResponse(3));
    // The awaited task includes the reload of the count, so the 3 can be checked right after it.
    await(model.markAllRead());
    EXPECT_EQ(model.unread(), 3) << "a refusal reloads the service's count";
}

TEST_F(NotificationInbox, DismissingRemovesEveryCopyAndARefusalReloads) {
    // The same id is listed twice with a count of 1. Both copies go, and the count ends at 0, not
    // below it.
    startWith({itemJson("n-1"), itemJson("n-2"), itemJson("n-1")}, 1);
    server.on("DELETE", kNotifications + QStringLiteral("/n-1"), noContent());
    await(model.dismiss(model.items()[0]));
    EXPECT_EQ(itemIDs(), QStringList({"n-2"}));
    EXPECT_EQ(model.unread(), 0);

    server.on("DELETE", kNotifications + QStringLiteral("/n-2"), failure());
    server.on("GET", kNotifications, pageResponse({itemJson("n-2")}));
    server.on("GET", kUnreadCount, unreadResponse(1));
    const InboxNotification second = model.items()[0];
    // The item is gone from the list until the refusal comes. The reload inside the awaited task
    // then brings it back, with the count from the service.
    await(model.dismiss(second));
    EXPECT_EQ(itemIDs(), QStringList({"n-2"}));
    EXPECT_EQ(model.unread(), 1);
}

TEST_F(NotificationInbox, SigningOutEmptiesTheInboxAndDropsAnswersOfTheOldSession) {
    startWith({itemJson("n-1")}, 1);
    model.setPendingDestination(NotificationDestination::invite());
    server.hold("GET", kNotifications);
    server.on("GET", kNotifications, pageResponse({itemJson("old")}));
    QCoro::Task<> late = model.reload();
    // The old session's request has to be out before the sign-out, or there would be no late
    // answer to drop.
    awaitRequests("GET", kNotifications, 2);
    model.signOut();
    EXPECT_TRUE(model.items().isEmpty());
    EXPECT_EQ(model.unread(), 0);
    EXPECT_EQ(model.pendingDestination(), std::nullopt);
    // The permission belongs to this application on this computer and not to the account, so
    // signing out leaves it alone.
    EXPECT_EQ(model.permission(), platform::AuthorizationStatus::authorized) << "kept across sessions";
    server.release("GET", kNotifications);
    // Awaiting the old reload makes sure that its answer has been dealt with before the list is
    // checked again.
    await(std::move(late));
    EXPECT_TRUE(model.items().isEmpty()) << "the old session's answer is dropped";
    EXPECT_FALSE(model.loading());
}

TEST_F(NotificationInbox, AFailureOfThePreviousSessionIsNotShownInTheNext) {
    startWith({itemJson("n-1")}, 1);
    // Only the count is held. The page may be answered at once, but the reload can't end before
    // the failed count arrives, which is after the sign-out.
    server.hold("GET", kUnreadCount);
    server.on("GET", kUnreadCount, failure());
    QCoro::Task<> late = model.reload();
    awaitRequests("GET", kUnreadCount, 2);
    model.signOut();
    server.release("GET", kUnreadCount);
    await(std::move(late));
    EXPECT_EQ(model.error(), std::nullopt);
    EXPECT_FALSE(model.loading());
}

TEST_F(NotificationInbox, WithoutANotificationCentreTheInboxStillWorks) {
    // The centre is taken away before the start, as the start reads the permission and sends the
    // first badge.
    model.setNotificationCenter(nullptr);
    startWith({itemJson("n-1")}, 4);
    EXPECT_EQ(model.unread(), 4);
    EXPECT_EQ(model.permission(), std::nullopt);
    await(model.requestPermission());
    EXPECT_EQ(model.permission(), std::nullopt);
    EXPECT_TRUE(service.badges().isEmpty());
}

// A reload keeps the listed copy of each item that came again unchanged, wherever the page lists
// it: the inbox then holds one copy of those and a copy only of what is new or changed.
TEST_F(NotificationInbox, AReloadKeepsTheListedCopyOfEveryItemThatCameAgainUnchanged) {
    QJsonArray listed;
    for (int i = 0; i < 40; ++i)
        listed.append(itemJson(QStringLiteral("n-%1").arg(i)));
    struct Case {
        const char* name;
        std::function<QJsonArray(QJsonArray)> page;
    };
    const Case cases[] = {
        {"one more at the top",
         [](QJsonArray page) {
             // One new item moves the other 40 down a place, so matching old and new by position
             // would keep none of them.
             page.prepend(itemJson(QStringLiteral("new")));
             return page;
         }},
        {"one read meanwhile and some gone",
         [](QJsonArray page) {
             // n-3 comes back changed, so its old copy must not be kept.
             page[3] = itemJson(QStringLiteral("n-3"), true);
             // Each removal moves the rest up, so taking index 10 twelve times removes n-10 to
             // n-21. That leaves 28 items, of which 27 are unchanged.
             for (int i = 0; i < 12; ++i)
                 page.removeAt(10);
             return page;
         }},
        {"in the reverse order",
         [](const QJsonArray& page) {
             QJsonArray reversed;
             for (const QJsonValue& item : page)
                 reversed.prepend(item);
             return reversed;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startWith(listed, 0);
        // Copying the list shares the text of each id with the model's items, since QString is
        // implicitly shared. That makes it possible to tell a kept copy from an equal new one.
        const QList<InboxNotification> before = model.items();
        const QJsonArray page = c.page(listed);
        server.on("GET", kNotifications, pageResponse(page));
        await(model.reload());
        ASSERT_EQ(model.items().size(), page.size());
        qsizetype unchanged = 0;
        for (const InboxNotification& item : model.items()) {
            const auto was =
                std::find_if(before.begin(), before.end(),
                             [&item](const InboxNotification& old) { return old.id == item.id; });
            // New items have no earlier copy and changed ones must not keep theirs, so neither is
            // compared.
            if (was == before.end() || !(*was == item))
                continue;
            ++unchanged;
            // The addresses of the characters are compared, not the text. An item read anew from
            // the answer has the same id text in a buffer of its own and would fail here.
            EXPECT_EQ(was->id.constData(), item.id.constData()) << item.id.toStdString();
        }
        // Makes sure that the loop compared something. The pages hold 41, 28 and 40 items, of
        // which 40, 27 and 40 are unchanged, so at most one is missing.
        EXPECT_GE(unchanged, page.size() - 1);
        // Empties the inbox so that the next case doesn't start from copies that this one kept.
        model.signOut();
    }
}
