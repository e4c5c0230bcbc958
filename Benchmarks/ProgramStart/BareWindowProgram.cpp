// The floor of a program's start: a Qt Widgets program that shows one window of the given size and
// in it, in Qt's own look and default font, the texts the measured program's first frame shows: a
// menu bar with its menus and plain labels at the places of the other texts. With the size alone
// the window is empty.
//
// floor_bare_window <width> <height> [menu <title> | item <entry> | text <x> <y> <text>]...
// (texts percent-encoded)
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QVBoxLayout>
#include <QWidget>

namespace {

QString decoded(const QString& argument) {
    return QString::fromUtf8(QByteArray::fromPercentEncoding(argument.toUtf8()));
}

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    const QStringList arguments = QApplication::arguments();
    QWidget window;
    if (arguments.size() >= 3)
        window.resize(arguments[1].toInt(), arguments[2].toInt());
    QMenuBar* bar = nullptr;
    QMenu* menu = nullptr;
    for (qsizetype at = 3; at + 1 < arguments.size(); at += 2) {
        const QString& kind = arguments[at];
        if (kind == QLatin1String("menu")) {
            if (!bar) {
                bar = new QMenuBar(&window);
                auto* layout = new QVBoxLayout(&window);
                layout->setContentsMargins(0, 0, 0, 0);
                layout->setMenuBar(bar);
            }
            menu = bar->addMenu(decoded(arguments[at + 1]));
        } else if (kind == QLatin1String("item") && menu) {
            menu->addAction(decoded(arguments[at + 1]));
        } else if (kind == QLatin1String("text") && at + 3 < arguments.size()) {
            auto* label = new QLabel(decoded(arguments[at + 3]), &window);
            label->setTextFormat(Qt::PlainText);
            label->adjustSize();
            label->move(arguments[at + 1].toInt(), arguments[at + 2].toInt() - label->fontMetrics().ascent());
            at += 2;
        }
    }
    window.show();
    return QApplication::exec();
}
