#include "Views/Shell/Program.h"

#include <QApplication>

using namespace corvane;

int main(int argc, char** argv) {
    // The web engine module, loaded with the first page, shares its drawing contexts with the windows:
    // that must be asked for before the application is made.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);
    const std::unique_ptr<Program> program = Program::start(QApplication::arguments());
    if (!program)
        return 0;
    return QApplication::exec();
}
