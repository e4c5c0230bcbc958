#include "TunnelProvider/ExtensionSocket.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

using namespace corvane::platform;

namespace {

// No runtime folder: the socket's folders go into a temporary folder of the test's own.
class ExtensionSocketWithoutRuntimeFolder : public ::testing::Test {
protected:
    void SetUp() override {
        m_runtime = qgetenv("XDG_RUNTIME_DIR");
        m_tmp = qgetenv("TMPDIR");
        qunsetenv("XDG_RUNTIME_DIR");
        qputenv("TMPDIR", QFile::encodeName(tmp.path()));
    }
    void TearDown() override {
        qputenv("XDG_RUNTIME_DIR", m_runtime);
        qputenv("TMPDIR", m_tmp);
    }

    QString outer() const { return tmp.filePath(QStringLiteral("corvanevpn-%1").arg(getuid())); }
    static struct stat statOf(const QString& path) {
        struct stat info {};
        EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &info), 0) << path.toStdString();
        return info;
    }

    QTemporaryDir tmp;

private:
    QByteArray m_runtime;
    QByteArray m_tmp;
};

} // namespace

TEST_F(ExtensionSocketWithoutRuntimeFolder, EveryFolderItMakesIsPrivateToTheUser) {
    ASSERT_EQ(ExtensionSocket::directory(), outer() + QStringLiteral("/corvanevpn"));
    // One made earlier with a loose mode is tightened.
    ASSERT_TRUE(QDir().mkdir(outer()));
    ASSERT_EQ(::chmod(QFile::encodeName(outer()).constData(), 0755), 0);
    ASSERT_TRUE(ExtensionSocket::prepareDirectory());
    for (const QString& folder : {outer(), ExtensionSocket::directory()}) {
        const struct stat info = statOf(folder);
        EXPECT_TRUE(S_ISDIR(info.st_mode)) << folder.toStdString();
        EXPECT_EQ(info.st_uid, getuid()) << folder.toStdString();
        EXPECT_EQ(info.st_mode & 07777, 0700u) << folder.toStdString();
    }
}

TEST_F(ExtensionSocketWithoutRuntimeFolder, AFolderThatSomeoneElseMadeFirstIsRefused) {
    // A link in place of the outer folder, to a folder that others may enter.
    QTemporaryDir elsewhere;
    ASSERT_EQ(::chmod(QFile::encodeName(elsewhere.path()).constData(), 0777), 0);
    ASSERT_TRUE(QFile::link(elsewhere.path(), outer()));
    EXPECT_FALSE(ExtensionSocket::prepareDirectory());
    EXPECT_FALSE(QFileInfo::exists(elsewhere.filePath(QStringLiteral("corvanevpn"))));
    ASSERT_TRUE(QFile::remove(outer()));

    // A real folder of another user (only root can make one here).
    if (getuid() != 0)
        GTEST_SKIP() << "only root can give a folder to another user";
    ASSERT_TRUE(QDir().mkdir(outer()));
    ASSERT_EQ(::chown(QFile::encodeName(outer()).constData(), 65534, 65534), 0);
    EXPECT_FALSE(ExtensionSocket::prepareDirectory());
}
