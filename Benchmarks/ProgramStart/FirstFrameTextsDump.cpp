// Loaded by the first-paint probe, on request, into an untimed start of a measured program: writes
// what the window of the first paint shows as text, for the bare program to show the same. One line
// each, the text percent-encoded: "menu <title>", "item <menu entry>", "text <x> <y> <text>" (the
// place of a text's baseline in the window).
#include "../FirstFrameTexts.h"

#include <QApplication>
#include <QBackingStore>
#include <QMenu>
#include <QMenuBar>
#include <QRect>
#include <QWindow>

#include <unistd.h>

#include <algorithm>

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
    QList<QRect> bars;
    for (QMenuBar* bar : window->findChildren<QMenuBar*>()) {
        if (!bar->isVisible())
            continue;
        bars.append(QRect(bar->mapTo(window, QPoint(0, 0)), bar->size()));
        for (QAction* action : bar->actions()) {
            if (!action->isVisible())
                continue;
            writeLine(fd, "menu " + encoded(action->text()));
            if (QMenu* menu = action->menu())
                for (QAction* entry : menu->actions())
                    if (entry->isVisible() && !entry->isSeparator())
                        writeLine(fd, "item " + encoded(entry->text()));
        }
    }
    // The menu bar's own titles are written above, from the bar.
    for (const corvane::bench::DrawnText& drawn : corvane::bench::textsOf(*window)) {
        const QPoint at = drawn.at.toPoint();
        if (std::none_of(bars.cbegin(), bars.cend(), [&](const QRect& bar) { return bar.contains(at); }))
            writeLine(fd, "text " + QByteArray::number(at.x()) + ' ' + QByteArray::number(at.y()) + ' ' +
                              encoded(drawn.text));
    }
}
