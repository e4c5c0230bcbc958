// The walk's watch over Qt's warnings: what Qt says of an object used after its end is kept,
// ordinary noise is not.

#include "LifetimeWarnings.h"

#include <gtest/gtest.h>

#include <QObject>
#include <QThread>

namespace corvane::test {
namespace {

TEST(LifetimeWarnings, KeepsWhatQtSaysOfObjectsUsedAfterTheirEndOnly) {
    LifetimeWarnings warnings;
    qWarning("This plugin does not support raise()");
    QObject* gone = nullptr;
    QObject::connect(gone, &QObject::destroyed, [] {});
    ASSERT_EQ(warnings.seen().size(), 1);
    EXPECT_TRUE(warnings.seen().first().contains(QLatin1String("invalid nullptr parameter")));

    QObject elsewhere;
    QThread thread;
    elsewhere.moveToThread(&thread);
    QObject here;
    here.setParent(&elsewhere);
    EXPECT_EQ(warnings.seen().size(), 2) << warnings.seen().join(u'\n').toStdString();
}

} // namespace
} // namespace corvane::test
