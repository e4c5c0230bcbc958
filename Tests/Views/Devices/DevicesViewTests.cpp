#include "../Main/MainWindowFixture.h"
#include "../Support/CensusMoments.h"
#include "../Support/PaintedAgain.h"
#include "Views/Sheets/WindowSheets.h"

#include "DevicesPage.h"
#include "Kit/Sheet/Confirm.h"
#include "Views/Devices/DeviceDelegate.h"
#include "Views/Devices/DeviceRow.h"
#include "Views/Devices/DevicesList.h"
#include "Views/Devices/DevicesView.h"

#include "Gallery.h"
#include "Views/WidgetCensus.h"

#include "Kit/Controls/Button.h"
#include "Kit/Controls/PlainButton.h"
#include "Kit/Disclosure/ExpandToggle.h"
#include "Kit/Disclosure/ExpandableList.h"
#include "Kit/Look/Environment.h"
#include "Kit/Page/Headers.h"
#include "Kit/Sheet/SheetHost.h"
#include "Kit/Text/Text.h"
#include "Preferences/ConnectTarget.h"
#include "Screens/Devices/DeviceRemoval.h"
#include "Screens/Devices/DevicesScreen.h"
#include "Support/ManualClock.h"

#include <QLayout>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace corvane::test {
namespace {

constexpr int kCallTimeoutMs = 10000;

class DevicesTest : public MainWindowTest {
protected:
    static QStringList listed(const DevicesView& view) { return view.list()->listed(); }
    // Waits for the unreachable service's answer to a removal or rename to reach the model.
    bool waitForLoadError() {
        if (model->loadError())
            return true;
        QSignalSpy spy(model.get(), &AppModel::loadErrorChanged);
        return spy.wait(kCallTimeoutMs);
    }

    // The page on screen with every device listed.
    std::unique_ptr<DevicesView> shownWithAllDevices() {
        auto view = std::make_unique<DevicesView>(*model, *billing, clock);
        view->resize(800, 900);
        view->show();
        view->list()->toggle()->click();
        settle();
        return view;
    }

    ManualClock clock{QDateTime::currentDateTimeUtc()};
};

// ---- the undo window ----------------------------------------------------------------------------

TEST_F(DevicesTest, UndoInsideTheWindowMakesNoCall) {
    DeviceRemoval removal(*model, clock);
    const Device pixel = model->devices().devices[3];
    removal.remove(pixel);
    EXPECT_EQ(removal.stage(), DeviceRemoval::Stage::waiting);
    EXPECT_TRUE(removal.canUndo());
    removal.undo();
    EXPECT_EQ(removal.stage(), DeviceRemoval::Stage::none);
    EXPECT_FALSE(removal.pending().has_value());
    // Nothing is left that could start the call.
    EXPECT_EQ(clock.activeTimerCount(), 0);
}

TEST_F(DevicesTest, ASecondRemovalSendsTheFirstAtOnceAndWaitsItsOwnWindow) {
    DeviceRemoval removal(*model, clock);
    removal.remove(model->devices().devices[2]);
    removal.remove(model->devices().devices[3]);
    EXPECT_EQ(removal.pending(), model->devices().devices[3]);
    EXPECT_EQ(removal.stage(), DeviceRemoval::Stage::waiting);
    EXPECT_EQ(clock.activeTimerCount(), 1);
    // The first one's call went at once, without a window; this model has no session, so it fails
    // and the device shows again (a call held under way is the served test's case).
    ASSERT_TRUE(waitForLoadError());
    ASSERT_TRUE(QTest::qWaitFor([&] { return removal.hiddenIDs().size() == 1; }, kCallTimeoutMs));
    EXPECT_EQ(removal.hiddenIDs(), QSet<QString>{model->devices().devices[3].id});
    EXPECT_EQ(removal.stage(), DeviceRemoval::Stage::waiting);
}

TEST_F(DevicesTest, LeavingThePageRemovesAWaitingDeviceAtOnce) {
    {
        DeviceRemoval removal(*model, clock);
        removal.remove(model->devices().devices[3]);
    }
    EXPECT_EQ(clock.activeTimerCount(), 0);
    EXPECT_TRUE(waitForLoadError());
}

// ---- the page -----------------------------------------------------------------------------------

TEST_F(DevicesTest, ThePageSignsOutRenamesAndOffersDownloads) {
    DevicesView view(*model, *billing, clock);
    view.resize(800, 900);
    view.show();
    EXPECT_EQ(listed(view), (QStringList{"mac-1", "ios-1", "win-1", "and-1"}));
    EXPECT_EQ(view.list()->header()->summary()->fullText(),
              QStringLiteral("This computer and 3 others · 1 connected now"));
    EXPECT_EQ(view.usageText()->fullText(), QStringLiteral("4 of 5"));
    EXPECT_EQ(view.hintTitle()->fullText(), QStringLiteral("Add a device"));
    EXPECT_TRUE(view.undoBanner()->isHidden());

    // Remove: the device leaves the list and the count at once, with an undo banner.
    clickInRow(view, 3, QStringLiteral("device.remove"));
    settle();
    EXPECT_EQ(listed(view), (QStringList{"mac-1", "ios-1", "win-1"}));
    EXPECT_EQ(view.usageText()->fullText(), QStringLiteral("3 of 5"));
    ASSERT_FALSE(view.undoBanner()->isHidden());
    ASSERT_FALSE(view.undoButton()->isHidden());
    click(view.undoBanner(), QStringLiteral("devices.undo"));
    EXPECT_TRUE(view.undoBanner()->isHidden());
    EXPECT_EQ(listed(view), (QStringList{"mac-1", "ios-1", "win-1", "and-1"}));

    // After the window the call reaches the model; the unreachable service's failure is reported
    // there, and the device is listed again from the model's unchanged list.
    clickInRow(view, 2, QStringLiteral("device.remove"));
    clock.advance(DeviceRemoval::undoWindow);
    ASSERT_TRUE(waitForLoadError());
    EXPECT_EQ(*model->loadError(), QStringLiteral("Couldn't remove the device. Try again."));
    settle();
    EXPECT_TRUE(view.undoBanner()->isHidden());
    EXPECT_EQ(listed(view), (QStringList{"mac-1", "ios-1", "win-1", "and-1"}));
    model->setLoadError(std::nullopt);

    // Rename: spaces only cannot be saved; a new name reaches the model, whose failure keeps the
    // editor open with the edited name.
    clickInRow(view, 0, QStringLiteral("device.rename"));
    settle();
    ASSERT_EQ(view.screen()->renamingID(), QStringLiteral("mac-1"));
    DeviceRow* row = view.list()->editor();
    ASSERT_NE(row, nullptr);
    ASSERT_NE(row->nameField(), nullptr);
    EXPECT_EQ(row->nameField()->text(), QStringLiteral("Mira's laptop"));
    row->nameField()->setText(QStringLiteral("   "));
    EXPECT_FALSE(row->saveButton()->isEnabled());
    row->nameField()->setText(QStringLiteral("Work laptop"));
    row->saveButton()->click();
    ASSERT_TRUE(waitForLoadError());
    EXPECT_EQ(*model->loadError(), QStringLiteral("Couldn't rename the device. Try again."));
    settle();
    EXPECT_EQ(view.screen()->renamingID(), QStringLiteral("mac-1"));
    EXPECT_EQ(view.list()->editor(), row);
    EXPECT_EQ(row->nameField()->text(), QStringLiteral("Work laptop"));
    click(row, QStringLiteral("device.cancel"));
    EXPECT_FALSE(view.screen()->renamingID().has_value());
    EXPECT_EQ(view.list()->editor(), nullptr);

    click(&view, QStringLiteral("devices.downloads"));
    EXPECT_EQ(windowSheets(&view).current(), MacSheet::downloads());

    // Sign Out on this computer asks first, then signs out through the model.
    clickInRow(view, 0, QStringLiteral("device.signOut"));
    auto* confirmation = find<ConfirmSheet>(&view, QStringLiteral("confirmation"));
    ASSERT_NE(confirmation, nullptr);
    QSignalSpy phase(model.get(), &AppModel::phaseChanged);
    // Return answers no: signing out is never the default.
    QSignalSpy gone(confirmation, &QObject::destroyed);
    QTest::keyClick(confirmation, Qt::Key_Return);
    ASSERT_TRUE(gone.wait(kCallTimeoutMs));
    EXPECT_NE(model->phase(), AppModel::Phase::signedOut);
    clickInRow(view, 0, QStringLiteral("device.signOut"));
    confirmation = find<ConfirmSheet>(&view, QStringLiteral("confirmation"));
    ASSERT_NE(confirmation, nullptr);
    click(confirmation, QStringLiteral("confirmSignOut"));
    ASSERT_TRUE(phase.count() > 0 || phase.wait(kCallTimeoutMs));
    EXPECT_EQ(model->phase(), AppModel::Phase::signedOut);
}

// The current row answers the keyboard: F2 renames, Return removes (or signs out this computer).
TEST_F(DevicesTest, TheKeyboardReachesTheRowsButtons) {
    DevicesView view(*model, *billing, clock);
    view.resize(800, 900);
    view.show();
    view.list()->toggle()->click();
    QListView* rows = view.list()->view();
    rows->setFocus(Qt::TabFocusReason);
    rows->setCurrentIndex(rows->model()->index(2, 0));
    QTest::keyClick(rows, Qt::Key_F2);
    settle();
    EXPECT_EQ(view.screen()->renamingID(), QStringLiteral("win-1"));
    ASSERT_NE(view.list()->editor(), nullptr);
    QTest::keyClick(view.list()->editor()->nameField(), Qt::Key_Escape);
    settle();
    EXPECT_FALSE(view.screen()->renamingID().has_value());

    rows->setCurrentIndex(rows->model()->index(3, 0));
    QTest::keyClick(rows, Qt::Key_Return);
    settle();
    EXPECT_EQ(listed(view), (QStringList{"mac-1", "ios-1", "win-1"}));
    view.screen()->undo();
}

// The painted rows stand as tall as the row widgets they paint, which is how the list stood when
// each device was a widget of its own: every row its own height, a divider between them.
TEST_F(DevicesTest, PaintedRowsAreAsTallAsTheDeviceRows) {
    const std::unique_ptr<DevicesView> page = shownWithAllDevices();
    DevicesView& view = *page;
    QListView* rows = view.list()->view();
    const auto& items = view.screen()->rows()->items();
    ASSERT_GE(items.size(), 3u);
    int total = 0;
    for (int row = 0; row < int(items.size()); ++row) {
        DeviceRow widget(items.at(row), std::nullopt, {});
        widget.resize(rows->viewport()->width(), widget.sizeHint().height());
        const int divider = row > 0 ? DeviceDelegate::kDivider : 0;
        EXPECT_EQ(rows->sizeHintForRow(row), widget.sizeHint().height() + divider)
            << items.at(row).device.id.toStdString();
        total += widget.sizeHint().height() + divider;
    }
    EXPECT_EQ(rows->height(), total);
}

// Showing every device grows the list from the rows it showed to all of them, and showing fewer
// shrinks it back, in the kit's motion; without motion it stands at its end at once.
TEST_F(DevicesTest, ShowingAllOrFewerDevicesMovesTheListsHeight) {
    DevicesView view(*model, *billing, clock);
    view.resize(800, 900);
    view.show();
    settle();
    QListView* rows = view.list()->view();
    const int fewer = rows->height();
    view.list()->toggle()->click();
    settle();
    const int all = rows->height();
    ASSERT_GT(all, fewer);
    view.list()->toggle()->click();
    settle();
    EXPECT_EQ(rows->height(), fewer) << "no motion, no steps";

    test::ManualAnimationClock motion;
    // Part way the list stands between where it was and where it goes; at the end, there.
    const auto moves = [&](int from, int to) {
        view.list()->toggle()->click();
        motion.advance(std::chrono::milliseconds(60));
        EXPECT_GT(rows->height(), std::min(from, to));
        EXPECT_LT(rows->height(), std::max(from, to));
        motion.advance(std::chrono::seconds(2));
        EXPECT_EQ(rows->height(), to);
    };
    moves(fewer, all);
    moves(all, fewer);
}

// A row's button shows the kit's pressed look while the pointer holds it down, and only then.
TEST_F(DevicesTest, APaintedRowsButtonLooksPressedWhileHeld) {
    const std::unique_ptr<DevicesView> page = shownWithAllDevices();
    DevicesView& view = *page;
    QWidget* viewport = view.list()->view()->viewport();
    const QRect remove = view.list()->buttonRect(1, QStringLiteral("device.remove"));
    ASSERT_FALSE(remove.isEmpty());
    const QRect rowRect = view.list()->view()->visualRect(view.screen()->rows()->index(1));
    const auto picture = [&] { return viewport->grab(rowRect).toImage(); };

    QTest::mouseMove(viewport, remove.center());
    settle();
    const QImage hovered = picture();
    QTest::mousePress(viewport, Qt::LeftButton, {}, remove.center());
    settle();
    const QImage pressed = picture();
    EXPECT_NE(pressed, hovered);
    // Moved off the button while held, it looks as it did.
    QTest::mouseMove(viewport, rowRect.topLeft() + QPoint(4, 4));
    settle();
    const QImage off = picture();
    EXPECT_NE(off, pressed);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, rowRect.topLeft() + QPoint(4, 4));
    settle();
    EXPECT_EQ(listed(view).size(), 4) << "let go off the button, nothing is removed";
    QTest::mouseMove(viewport, remove.center());
    settle();
    EXPECT_EQ(picture(), hovered);
}

// Rows painted again after a device's name, their width or the scheme changed show the change.
TEST_F(DevicesTest, RowsPaintedAgainShowWhatChanged) {
    const std::unique_ptr<DevicesView> page = shownWithAllDevices();
    const auto fresh = [this](QSize size) {
        DevicesView other(*model, *billing, clock);
        other.resize(size);
        other.show();
        other.list()->toggle()->click();
        settle();
        return other.list()->view()->grab().toImage();
    };
    const auto renamed = [this] {
        DeviceList devices = model->devices();
        devices.devices[1].name += QStringLiteral(" at home");
        model->setDevices(devices);
    };
    expectRowsFollow<DevicesView>(*page, [](DevicesView& shown) -> QWidget* { return shown.list()->view(); },
                                  fresh,
                                  {{"a renamed device", renamed},
                                   {"a narrower page", [&page] { page->resize(480, 900); }},
                                   {"the dark scheme", [] { ViewTest::useScheme(ColorScheme::dark); }}});
}

// Built once, the page only updates: a minute of status ticks, a switch to another place and a
// sign-out and in make no widget.
TEST_F(DevicesTest, ThePageMakesNoWidgetAfterItsFirstBuild) {
    const std::unique_ptr<DevicesView> page = shownWithAllDevices();
    DevicesView& view = *page;
    const QStringList before = listed(view);
    ::WidgetCensus census;

    aMinuteOfStatus(*model, {.ticks = StatusTicks::counters,
                             .eachSecond = [this] { clock.advance(std::chrono::seconds(1)); }});
    const QString elsewhere = model->fetchedLocations().last().code;
    model->setTarget(ConnectTarget::location(elsewhere));
    DeviceList devices = model->devices();
    devices.devices[0].lastLocationCode = elsewhere;
    model->setDevices(devices);
    settle();

    const std::optional<User> user = model->user();
    model->setDevices(DeviceList{});
    model->setUser(std::nullopt);
    settle();
    EXPECT_TRUE(view.list()->listed().isEmpty());
    model->setUser(user);
    model->setDevices(devices);
    settle();
    view.repaint();
    EXPECT_EQ(listed(view), before);
    EXPECT_EQ(census.made(), 0) << census.list().toStdString();
}

TEST_F(DevicesTest, Gallery) {
    const QDateTime frozen = QDateTime::currentDateTimeUtc();
    {
        DevicesView view(*model, *billing, clock);
        EnvironmentValues::setFixedNow(&view, frozen);
        galleryShot(QStringLiteral("devices"), &view, QSize(760, 760));
    }
    {
        DevicesView view(*model, *billing, clock);
        EnvironmentValues::setFixedNow(&view, frozen);
        view.list()->toggle()->click();
        view.screen()->remove(QStringLiteral("and-1"));
        view.screen()->startRenaming(QStringLiteral("mac-1"));
        settle();
        galleryShot(QStringLiteral("devices-expanded-undo-rename"), &view, QSize(760, 900));
    }
    {
        model->setDevices(DeviceList{model->devices().devices, 4, 4});
        DevicesView view(*model, *billing, clock);
        EnvironmentValues::setFixedNow(&view, frozen);
        galleryShot(QStringLiteral("devices-at-limit"), &view, QSize(760, 760));
    }
}

} // namespace
} // namespace corvane::test
