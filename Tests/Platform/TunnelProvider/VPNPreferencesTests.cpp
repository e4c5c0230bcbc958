/*
 * Exercises the JSON file that keeps the tunnel configurations, each test in a temporary folder of
 * its own. The first save gives a manager its identifier, and later saves, loads and removals find
 * the entry by it. Writers take turns through a lock file beside the JSON file, and a changed
 * configuration replaces the file, while an unchanged one leaves it alone. Several VPNPreferences
 * objects may work on one path, so what one has read before must not stand in for the file's
 * present content.
 */
#include <TunnelProvider/TunnelProviderError.h>
#include <TunnelProvider/VPNPreferences.h>

#include "AwaitTask.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QLockFile>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/stat.h>

namespace corvane::platform {
namespace {

// Gives the permission bits only. A file that can't be read gives 0, which fails the comparison
// with 0600.
unsigned fileMode(const QString& path) {
    struct stat info {};
    if (stat(QFile::encodeName(path).constData(), &info) != 0)
        return 0;
    return info.st_mode & 0777;
}

// Covers values that are easy to lose on the way through JSON: a non-ASCII network name, an empty
// list and raw bytes. The identifier stays null, so the first save has to assign one.
TunnelProviderManager sampleManager() {
    TunnelProviderManager manager;
    manager.localizedDescription = "CorvaneVPN";
    manager.isEnabled = true;
    manager.isOnDemandEnabled = true;
    manager.onDemandRules = {
        {OnDemandRule::Action::ignore, OnDemandRule::InterfaceType::wifi, {"Home", "Café"}},
        {OnDemandRule::Action::connect, OnDemandRule::InterfaceType::any, {}}};
    TunnelProviderProtocol protocol;
    protocol.providerBundleIdentifier = "com.example.tunnel";
    protocol.serverAddress = "198.51.100.7:51820";
    protocol.includeAllNetworks = true;
    protocol.providerConfiguration = {{"lastConfig", QByteArray("{\"x\":1}")}, {"locationCode", "de"}};
    manager.protocolConfiguration = protocol;
    return manager;
}

TEST(VPNPreferences, SavesAndLoadsConfigurationsPrivately) {
    QTemporaryDir dir;
    // The folder "sub" doesn't exist yet: loading treats that as no configurations, and the first
    // save has to create it.
    VPNPreferences preferences(dir.filePath("sub/vpn.json"));
    EXPECT_TRUE(preferences.loadAllFromPreferences().isEmpty());

    TunnelProviderManager manager = sampleManager();
    preferences.saveToPreferences(manager);
    EXPECT_FALSE(manager.identifier.isNull());
    EXPECT_EQ(fileMode(preferences.filePath()), 0600);

    manager.isOnDemandEnabled = false;
    // The manager now has its identifier, so this replaces its entry. With `other` added, two are
    // expected below, not three.
    preferences.saveToPreferences(manager);
    TunnelProviderManager other;
    other.protocolConfiguration = TunnelProviderProtocol{"com.example.other", "x", {}, false, false};
    preferences.saveToPreferences(other);
    // Checked again because a save puts a new file in place, which must not fall back to looser
    // permissions.
    EXPECT_EQ(fileMode(preferences.filePath()), 0600);

    const auto loaded = preferences.loadAllFromPreferences();
    ASSERT_EQ(loaded.size(), 2);
    EXPECT_EQ(*loaded[0], manager);
    EXPECT_EQ(*loaded[1], other);

    // Only the identifier is set; everything else has to come from the file.
    TunnelProviderManager reloaded;
    reloaded.identifier = manager.identifier;
    preferences.loadFromPreferences(reloaded);
    EXPECT_EQ(reloaded, manager);

    preferences.removeFromPreferences(manager);
    EXPECT_EQ(preferences.loadAllFromPreferences().size(), 1);
    // Its entry is gone, so loading by that identifier is an error and not an empty result.
    EXPECT_THROW(preferences.loadFromPreferences(reloaded), TunnelProviderError);
}

TEST(VPNPreferences, ASaveWaitsForAnotherHolderOfTheLockWhileTheEventLoopTurns) {
    QTemporaryDir dir;
    const VPNPreferences preferences(dir.filePath("vpn.json"));
    // QLockFile keeps out a second object even within one process, so this one can stand in for
    // another process.
    QLockFile other(preferences.filePath() + ".lock");
    ASSERT_TRUE(other.tryLock(0));

    // The task starts running here, while the lock is still held elsewhere, so it can't succeed at
    // its first try.
    QCoro::Task<VPNPreferences::Lock> locking = preferences.lockWhenFree();
    // The other holder lets go only from the event loop: a wait that blocked the thread would
    // never see it and end in the busy failure.
    int turns = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        if (++turns == 3)
            other.unlock();
    });
    // A zero interval fires once each time the event loop comes round, so the lock is let go on
    // the third turn.
    ticker.start(0);
    VPNPreferences::Lock lock = test::await(std::move(locking));
    ticker.stop();
    ASSERT_NE(lock, nullptr);
    EXPECT_GE(turns, 3);

    TunnelProviderManager manager = sampleManager();
    // Ownership moves into the save. Were the lock still held here, `after` could not take it
    // below.
    preferences.saveToPreferences(manager, std::move(lock));
    EXPECT_EQ(preferences.loadAllFromPreferences().size(), 1);
    QLockFile after(preferences.filePath() + ".lock");
    EXPECT_TRUE(after.tryLock(0)) << "the save let go of the lock it was given";
    // Released so that `other` can take the lock again for the last check.
    after.unlock();

    // A lock that stays held ends the wait with the same failure as a blocking save.
    ASSERT_TRUE(other.tryLock(0));
    EXPECT_THROW(test::await(preferences.lockWhenFree(std::chrono::milliseconds(50))), TunnelProviderError);
}

// Gives 0 when the file can't be read. Two failures would compare as equal, so callers first check
// that the inode isn't 0.
ino_t fileInode(const QString& path) {
    struct stat info {};
    return stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

// Each write replaces the file, so its inode tells whether a save went to the disk.
TEST(VPNPreferences, SavingTheSameConfigurationLeavesTheFileAlone) {
    QTemporaryDir dir;
    VPNPreferences preferences(dir.filePath("vpn.json"));
    TunnelProviderManager manager = sampleManager();
    preferences.saveToPreferences(manager);
    const ino_t first = fileInode(preferences.filePath());
    ASSERT_NE(first, 0u);

    preferences.saveToPreferences(manager);
    EXPECT_EQ(fileInode(preferences.filePath()), first);

    // The key is already there, so its value changes from "de" to "fr", enough to make the next
    // save write.
    manager.protocolConfiguration->providerConfiguration.insert("locationCode", "fr");
    preferences.saveToPreferences(manager);
    EXPECT_NE(fileInode(preferences.filePath()), first);
    TunnelProviderManager reloaded;
    reloaded.identifier = manager.identifier;
    preferences.loadFromPreferences(reloaded);
    EXPECT_EQ(reloaded, manager);
}

// Another process saves through its own object: what one object has read before must not hide it.
TEST(VPNPreferences, EveryReaderSeesTheLatestSave) {
    QTemporaryDir dir;
    VPNPreferences app(dir.filePath("vpn.json"));
    VPNPreferences other(dir.filePath("vpn.json"));
    TunnelProviderManager manager = sampleManager();
    app.saveToPreferences(manager);
    ASSERT_EQ(other.loadAllFromPreferences().size(), 1);

    // The copy keeps the identifier, so saving it through `other` overwrites the same entry.
    TunnelProviderManager changed = manager;
    changed.protocolConfiguration->providerConfiguration.insert("locationCode", "fr");
    other.saveToPreferences(changed);
    TunnelProviderManager reloaded;
    reloaded.identifier = manager.identifier;
    app.loadFromPreferences(reloaded);
    EXPECT_EQ(reloaded, changed);

    // Saving what the other object changed back is a change again, not "already saved".
    app.saveToPreferences(manager);
    // `app` last wrote this same configuration itself, so comparing with its own memory and not
    // with the file would skip the write and leave "fr" here.
    other.loadFromPreferences(reloaded);
    EXPECT_EQ(reloaded, manager);

    QFile file(app.filePath());
    // Opening for writing empties the file and changes it in place, behind an object that has
    // already read good content from it. The load must fail and not return what it read before.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("{not json");
    file.close();
    EXPECT_THROW(app.loadAllFromPreferences(), TunnelProviderError);
}

TEST(VPNPreferences, DamagedFileFailsToLoad) {
    QTemporaryDir dir;
    QFile file(dir.filePath("vpn.json"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("{not json");
    file.close();
    VPNPreferences preferences(file.fileName());
    EXPECT_THROW(preferences.loadAllFromPreferences(), TunnelProviderError);
    TunnelProviderManager manager = sampleManager();
    // A save fails too: writing over a file it can't read would lose the other configurations in
    // it.
    EXPECT_THROW(preferences.saveToPreferences(manager), TunnelProviderError);
}

} // namespace
} // namespace corvane::platform
