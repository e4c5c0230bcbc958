#include "../Main/MainWindowFixture.h"
#include "Views/Sheets/WindowSheets.h"

#include "Kit/Sheet/Confirm.h"
#include "Views/Devices/DeviceRemoval.h"
#include "Views/Devices/DeviceRow.h"
#include "Views/Devices/DevicesView.h"

#include "Gallery.h"

#include "Kit/Controls/Button.h"
#include "Kit/Controls/PlainButton.h"
#include "Kit/Disclosure/ExpandToggle.h"
#include "Kit/Disclosure/ExpandableList.h"
#include "Kit/Look/Environment.h"
#include "Kit/Page/Headers.h"
#include "Kit/Sheet/SheetHost.h"
#include "Kit/Text/Text.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace corvane::test {
namespace {

constexpr int kCallTimeoutMs = 10000;

class DevicesTest : public MainWindowTest {
protected:
    QStringList listed(const DevicesView& view) const {
        QStringList ids;
        for (QWidget* row : view.list()->rows())
            ids.append(row->objectName().mid(QStringLiteral("device.").size()));
        return ids;
    }
    // Waits for the unreachable service's answer to a removal or rename to reach the model.
    bool waitForLoadError() {
        if (model->loadError())
            return true;
        QSignalSpy spy(model.get(), &AppModel::loadErrorChanged);
        return spy.wait(kCallTimeoutMs);
    }

    ManualTimerSource timers;
};

// ---- the undo window ----------------------------------------------------------------------------

TEST_F(DevicesTest, UndoInsideTheWindowMakesNoCall) {
    DeviceRemoval removal(*model, timers);
    const Device pixel = model->devices().devices[3];
    removal.remove(pixel);
    EXPECT_EQ(removal.stage(), DeviceRemoval::Stage::waiting);
    EXPECT_TRUE(removal.canUndo());
    removal.undo();
    EXPECT_EQ(removal.stage(), DeviceRemoval::Stage::none);
    EXPECT_FALSE(removal.pending().has_value());
    // Nothing is left that could start the call.
    EXPECT_EQ(timers.pending(), 0);
}

TEST_F(DevicesTest, ASecondRemovalSendsTheFirstAtOnceAndWaitsItsOwnWindow) {
    DeviceRemoval removal(*model, timers);
    removal.remove(model->devices().devices[2]);
    removal.remove(model->devices().devices[3]);
    EXPECT_EQ(removal.pending(), model->devices().devices[3]);
    EXPECT_EQ(removal.stage(), DeviceRemoval::Stage::waiting);
    EXPECT_EQ(timers.pending(), 1);
    // The first one's call went at once, without a window; this model has no session, so it fails
    // and the device shows again (a call held under way is the served test's case).
    ASSERT_TRUE(waitForLoadError());
    ASSERT_TRUE(QTest::qWaitFor([&] { return removal.hiddenIDs().size() == 1; }, kCallTimeoutMs));
    EXPECT_EQ(removal.hiddenIDs(), QSet<QString>{model->devices().devices[3].id});
    EXPECT_EQ(removal.stage(), DeviceRemoval::Stage::waiting);
}

TEST_F(DevicesTest, LeavingThePageRemovesAWaitingDeviceAtOnce) {
    {
        DeviceRemoval removal(*model, timers);
        removal.remove(model->devices().devices[3]);
    }
    EXPECT_EQ(timers.pending(), 0);
    EXPECT_TRUE(waitForLoadError());
}

// ---- the page -----------------------------------------------------------------------------------

TEST_F(DevicesTest, ThePageSignsOutRenamesAndOffersDownloads) {
    DevicesView view(*model, *billing, nullptr, timers);
    view.resize(800, 900);
    EXPECT_EQ(listed(view), (QStringList{"mac-1", "ios-1", "win-1", "and-1"}));
    EXPECT_EQ(view.list()->header()->summary()->fullText(),
              QStringLiteral("This computer and 3 others · 1 connected now"));
    EXPECT_EQ(view.usageText()->fullText(), QStringLiteral("4 of 5"));
    EXPECT_EQ(view.hintTitle()->fullText(), QStringLiteral("Add a device"));

    // Remove: the device leaves the list and the count at once, with an undo banner.
    click(view.list()->rows()[3], QStringLiteral("device.remove"));
    EXPECT_EQ(listed(view), (QStringList{"mac-1", "ios-1", "win-1"}));
    EXPECT_EQ(view.usageText()->fullText(), QStringLiteral("3 of 5"));
    ASSERT_NE(view.undoBanner(), nullptr);
    ASSERT_NE(view.undoButton(), nullptr);
    click(view.undoBanner(), QStringLiteral("devices.undo"));
    EXPECT_EQ(view.undoBanner(), nullptr);
    EXPECT_EQ(listed(view), (QStringList{"mac-1", "ios-1", "win-1", "and-1"}));

    // After the window the call reaches the model; the unreachable service's failure is reported
    // there, and the device is listed again from the model's unchanged list.
    click(view.list()->rows()[2], QStringLiteral("device.remove"));
    timers.advance(DeviceRemoval::undoWindow);
    ASSERT_TRUE(waitForLoadError());
    EXPECT_EQ(*model->loadError(), QStringLiteral("Couldn't remove the device. Try again."));
    settle();
    EXPECT_EQ(view.undoBanner(), nullptr);
    EXPECT_EQ(listed(view), (QStringList{"mac-1", "ios-1", "win-1", "and-1"}));
    model->setLoadError(std::nullopt);

    // Rename: spaces only cannot be saved; a new name reaches the model, whose failure keeps the
    // editor open with the edited name.
    click(view.list()->rows()[0], QStringLiteral("device.rename"));
    ASSERT_EQ(view.renamingID(), QStringLiteral("mac-1"));
    auto* row = qobject_cast<DeviceRow*>(view.list()->rows()[0]);
    ASSERT_NE(row->nameField(), nullptr);
    row->nameField()->setText(QStringLiteral("   "));
    EXPECT_FALSE(row->saveButton()->isEnabled());
    row->nameField()->setText(QStringLiteral("Work laptop"));
    row->saveButton()->click();
    ASSERT_TRUE(waitForLoadError());
    EXPECT_EQ(*model->loadError(), QStringLiteral("Couldn't rename the device. Try again."));
    settle();
    EXPECT_EQ(view.renamingID(), QStringLiteral("mac-1"));
    row = qobject_cast<DeviceRow*>(view.list()->rows()[0]);
    EXPECT_EQ(row->nameField()->text(), QStringLiteral("Work laptop"));
    click(row, QStringLiteral("device.cancel"));
    EXPECT_FALSE(view.renamingID().has_value());

    click(&view, QStringLiteral("devices.downloads"));
    EXPECT_EQ(windowSheets(&view).current(), MacSheet::downloads());

    // Sign Out on this computer asks first, then signs out through the model.
    click(view.list()->rows()[0], QStringLiteral("device.signOut"));
    auto* confirmation = find<ConfirmSheet>(&view, QStringLiteral("confirmation"));
    ASSERT_NE(confirmation, nullptr);
    QSignalSpy phase(model.get(), &AppModel::phaseChanged);
    // Return answers no: signing out is never the default.
    QSignalSpy gone(confirmation, &QObject::destroyed);
    QTest::keyClick(confirmation, Qt::Key_Return);
    ASSERT_TRUE(gone.wait(kCallTimeoutMs));
    EXPECT_NE(model->phase(), AppModel::Phase::signedOut);
    click(&view, QStringLiteral("device.signOut"));
    confirmation = find<ConfirmSheet>(&view, QStringLiteral("confirmation"));
    ASSERT_NE(confirmation, nullptr);
    click(confirmation, QStringLiteral("confirmSignOut"));
    ASSERT_TRUE(phase.count() > 0 || phase.wait(kCallTimeoutMs));
    EXPECT_EQ(model->phase(), AppModel::Phase::signedOut);
}

TEST_F(DevicesTest, Gallery) {
    const QDateTime frozen = QDateTime::currentDateTimeUtc();
    {
        DevicesView view(*model, *billing, nullptr, timers);
        EnvironmentValues::setFixedNow(&view, frozen);
        galleryShot(QStringLiteral("devices"), &view, QSize(760, 760));
    }
    {
        DevicesView view(*model, *billing, nullptr, timers);
        EnvironmentValues::setFixedNow(&view, frozen);
        view.list()->toggle()->click();
        click(view.list()->rows()[3], QStringLiteral("device.remove"));
        click(view.list()->rows()[0], QStringLiteral("device.rename"));
        galleryShot(QStringLiteral("devices-expanded-undo-rename"), &view, QSize(760, 900));
    }
    {
        model->setDevices(DeviceList{model->devices().devices, 4, 4});
        DevicesView view(*model, *billing, nullptr, timers);
        EnvironmentValues::setFixedNow(&view, frozen);
        galleryShot(QStringLiteral("devices-at-limit"), &view, QSize(760, 760));
    }
}

} // namespace
} // namespace corvane::test
