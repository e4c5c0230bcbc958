// Loaded by the first-paint probe, on request, into an untimed start of a measured program: writes
// what the window of the first paint shows as text, for the bare program to show the same. One line
// each, the text percent-encoded: "menu <title>", "item <menu entry>", "text <x> <y> <text>" (the
// place of a text's baseline in the window).
#include "../FirstFrameTexts.h"

#include <QApplication>
#include <QBackingStore>
#include <QWindow>

#include <unistd.h>

namespace {

void writeLine(int fd, const QByteArray& line) {
    const QByteArray ended = line + '\n';
    if (::write(fd, ended.constData(), size_t(ended.size())) < 0)
        return;
}

QByteArray encoded(const QString& text) {
    return text.toUtf8().toPercentEncoding();
}

QWidget* widgetOf(const QWindow* window) {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->windowHandle() == window)
            return widget;
    return nullptr;
}

} // namespace

extern "C" __attribute__((visibility("default"))) void corvaneBenchWriteFirstFrameTexts(QBackingStore* store,
                                                                                        int fd) {
    QWidget* window = widgetOf(store->window());
    if (!window)
        return;
    const corvane::bench::DrawnFrame frame = corvane::bench::frameOf(*window);
    for (const corvane::bench::DrawnMenu& menu : frame.menus) {
        writeLine(fd, "menu " + encoded(menu.title));
        for (const QString& entry : menu.entries)
            writeLine(fd, "item " + encoded(entry));
    }
    for (const corvane::bench::DrawnText& drawn : frame.texts) {
        const QPoint at = drawn.at.toPoint();
        writeLine(fd, "text " + QByteArray::number(at.x()) + ' ' + QByteArray::number(at.y()) + ' ' +
                          encoded(drawn.text));
    }
}
