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

namespace {

void useHome(const QByteArray& root) {
    QDir().mkpath(QFile::decodeName(root));
    qputenv("HOME", root);
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"}) {
        const QByteArray dir = root + '/' + QByteArray(name).mid(4).toLower();
        QDir().mkpath(QFile::decodeName(dir));
        qputenv(name, dir);
    }
}

// A suite runs in one process, yet each test starts with a home of its own, as if it ran alone.
// The homes stay until the process ends, in case something kept a path into an earlier one.
class HomePerTest : public ::testing::EmptyTestEventListener {
public:
    explicit HomePerTest(QByteArray root) : m_root(std::move(root)) {}
    void OnTestStart(const ::testing::TestInfo&) override {
        useHome(m_root + "/test-" + QByteArray::number(++m_count));
    }

private:
    QByteArray m_root;
    int m_count = 0;
};

} // namespace

// Every test process runs on the offscreen platform with a private home and XDG folders, so that
// no test sees the user's settings or another test's files. Child processes inherit them.
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home(QDir::tempPath() + QStringLiteral("/corvane-test-XXXXXX"));
    if (!home.isValid())
        return EXIT_FAILURE;
    const QByteArray root = QFile::encodeName(home.path());
    useHome(root + "/process");

    TestApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new HomePerTest(root));
    return RUN_ALL_TESTS();
}
