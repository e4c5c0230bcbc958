#include "ServiceModelFixture.h"

#include "Views/Devices/DeviceRemoval.h"
#include "Views/Devices/DevicesView.h"

#include "Kit/Controls/Button.h"
#include "Kit/Disclosure/ExpandableList.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace corvane::test {
namespace {

constexpr int kTimeoutMs = 10000;
const ScriptedResponse kNoContent{204, {}, {}, {}};

class DeviceRemovalServiceTest : public ServiceModelTest {
protected:
    static QStringList listed(const DevicesView& view) {
        QStringList ids;
        for (QWidget* row : view.list()->rows())
            ids.append(row->objectName().mid(QStringLiteral("device.").size()));
        return ids;
    }
    bool waitForRequest(const char* method, const QString& path) {
        if (count(method, path) > 0)
            return true;
        QSignalSpy spy(&server, &LocalHTTPServer::requestReceived);
        while (spy.wait(kTimeoutMs))
            if (count(method, path) > 0)
                return true;
        return false;
    }
    ManualTimerSource timers;
};

TEST_F(DeviceRemovalServiceTest, UndoIsOfferedOnlyUntilTheCallStarts) {
    const QString path = QStringLiteral("/v1/devices/and-1");
    server.on("DELETE", path, kNoContent);
    server.hold("DELETE", path);
    DevicesView view(*model, *billing, nullptr, timers);

    view.list()->rows()[3]->findChild<CorvaneVPNButton*>(QStringLiteral("device.remove"))->click();
    QCoreApplication::processEvents();
    ASSERT_NE(view.undoButton(), nullptr);

    timers.advance(DeviceRemoval::undoWindow);
    ASSERT_TRUE(waitForRequest("DELETE", path));
    QCoreApplication::processEvents();
    // The call is under way: no Undo, and the device is not shown as restored.
    EXPECT_EQ(view.removal()->stage(), DeviceRemoval::Stage::removing);
    ASSERT_NE(view.undoBanner(), nullptr);
    EXPECT_EQ(view.undoButton(), nullptr);
    view.removal()->undo();
    QCoreApplication::processEvents();
    EXPECT_EQ(listed(view), (QStringList{"mac-1", "ios-1", "win-1"}));

    // Its answer ends the removal quietly: no load error, the banner goes.
    QSignalSpy changed(view.removal(), &DeviceRemoval::changed);
    server.release("DELETE", path);
    ASSERT_TRUE(changed.wait(kTimeoutMs));
    QCoreApplication::processEvents();
    EXPECT_EQ(view.removal()->stage(), DeviceRemoval::Stage::none);
    EXPECT_EQ(view.undoBanner(), nullptr);
    EXPECT_FALSE(model->loadError().has_value());
    EXPECT_EQ(count("DELETE", path), 1);
}

TEST_F(DeviceRemovalServiceTest, UndoInTimeSendsNothing) {
    const QString path = QStringLiteral("/v1/devices/and-1");
    server.on("DELETE", path, kNoContent);
    DevicesView view(*model, *billing, nullptr, timers);
    view.list()->rows()[3]->findChild<CorvaneVPNButton*>(QStringLiteral("device.remove"))->click();
    QCoreApplication::processEvents();
    view.undoButton()->click();
    QCoreApplication::processEvents();
    timers.advance(DeviceRemoval::undoWindow * 2);
    QCoreApplication::processEvents();
    EXPECT_EQ(listed(view), (QStringList{"mac-1", "ios-1", "win-1", "and-1"}));
    EXPECT_EQ(count("DELETE", path), 0);
    EXPECT_EQ(timers.pending(), 0);
}

} // namespace
} // namespace corvane::test
