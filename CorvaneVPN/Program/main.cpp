#include "Views/Shell/Program.h"

#include "CrashReporter/CoreDumps.h"
#include "Tasks/Launch.h"

#include <QApplication>

#include <malloc.h>

using namespace corvane;

int main(int argc, char** argv) {
#ifdef CORVANE_NON_DUMPABLE
    // The tokens and keys this process holds never reach a core file or another process's reader.
    platform::crash::forbidCoreDumps();
#endif
    // The web engine module, loaded with the first page, shares its drawing contexts with the windows:
    // that must be asked for before the application is made.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // The few threads share the main heap: an arena per thread keeps pages resident for little use.
    // Set before the first thread starts, which the application's construction may do.
    mallopt(M_ARENA_MAX, 1);
    QApplication application(argc, argv);
    std::unique_ptr<Program> program = Program::start(QApplication::arguments());
    if (!program)
        return 0;
    const int status = QApplication::exec();
    program.reset();
    // A request still under way ends soon once its objects went; cut off by the exit, it would
    // keep its network thread running while the process ends, which can crash there.
    finishLaunchedWork(std::chrono::seconds(2));
    return status;
}
