#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#ifdef CORVANE_TEST_WIDGETS
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif

#include <cstdlib>

// Every test process runs on the offscreen platform with a private home and XDG folders, so that
// no test sees the user's settings or another test's files. Child processes inherit them.
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home(QDir::tempPath() + QStringLiteral("/corvane-test-XXXXXX"));
    if (!home.isValid())
        return EXIT_FAILURE;
    const QByteArray root = QFile::encodeName(home.path());
    qputenv("HOME", root);
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"}) {
        const QByteArray dir = root + '/' + QByteArray(name).mid(4).toLower();
        QDir().mkpath(QFile::decodeName(dir));
        qputenv(name, dir);
    }

    TestApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
