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
#include <optional>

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

// The folder a test process keeps its homes in, inherited by the children that re-run the program.
constexpr const char* processFolderVariable = "CORVANE_TEST_PROCESS_FOLDER";

// A death test's child re-runs the program and dies before it could remove a folder of its own.
bool isDeathTestChild(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (QByteArray(argv[i]).startsWith("--gtest_internal_run_death_test"))
            return true;
    return false;
}

} // namespace

// Every test process runs on the offscreen platform with a private home and XDG folders, so that
// no test sees the user's settings or another test's files. Child processes inherit them.
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    std::optional<QTemporaryDir> folder;
    QByteArray root;
    const QByteArray parentFolder = qgetenv(processFolderVariable);
    if (isDeathTestChild(argc, argv) && !parentFolder.isEmpty()) {
        // Inside the parent's folder, which the parent removes; its temporary files there too. The
        // path stays short, as a Unix socket's path must.
        root = parentFolder + "/child-" + QByteArray::number(QCoreApplication::applicationPid());
        QDir().mkpath(QFile::decodeName(root + "/tmp"));
        qputenv("TMPDIR", root + "/tmp");
    } else {
        folder.emplace(QDir::tempPath() + QStringLiteral("/corvane-test-XXXXXX"));
        if (!folder->isValid())
            return EXIT_FAILURE;
        root = QFile::encodeName(folder->path());
        qputenv(processFolderVariable, root);
    }
    useHome(root + "/process");

    TestApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new HomePerTest(root));
    return RUN_ALL_TESTS();
}
