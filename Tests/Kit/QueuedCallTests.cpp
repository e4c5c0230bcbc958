#include "Kit/Support/QueuedCall.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <memory>

using namespace corvane;

namespace {

// A page that rebuilds on every change of its model asks many times in one turn and builds once.
TEST(QueuedCall, ManyRequestsInOneTurnRunOnceOnTheNextTurn) {
    QObject context;
    int runs = 0;
    QueuedCall call(&context, [&] { ++runs; });
    call.request();
    call.request();
    call.request();
    EXPECT_EQ(runs, 0) << "not while the caller's own work is under way";
    EXPECT_TRUE(call.isPending());
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(call.isPending());

    call.request();
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, 2) << "a request after the run runs again";
}

TEST(QueuedCall, NothingRunsOnceTheContextHasGone) {
    int runs = 0;
    {
        auto context = std::make_unique<QObject>();
        QueuedCall call(context.get(), [&] { ++runs; });
        call.request();
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, 0);
}

} // namespace
