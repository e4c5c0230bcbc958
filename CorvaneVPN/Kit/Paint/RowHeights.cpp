/*
 * Looks a row's height up under its style and shape joined into one key, and on a miss calls
 * `measure` and keeps the result. The first call needs the application object, whose font change
 * signal empties the table.
 */
#include "Kit/Paint/RowHeights.h"

#include <QGuiApplication>
#include <QHash>

namespace corvane {

namespace {

// Views measure on the GUI thread only: no lock.
QHash<QString, int>& heights() {
    static QHash<QString, int> known;
    static const bool following = [] {
        // Other fonts measure otherwise.
        QObject::connect(qGuiApp, &QGuiApplication::fontDatabaseChanged, qGuiApp, [] { known.clear(); });
        return true;
    }();
    (void)following;
    return known;
}

} // namespace

int rowHeight(const QString& style, const QString& shape, const std::function<int()>& measure) {
    QHash<QString, int>& known = heights();
    const QString key = style + QLatin1Char('|') + shape;
    if (const auto found = known.constFind(key); found != known.constEnd())
        return *found;
    // This runs only on a miss, so whatever changes the height must be part of `style` or `shape`.
    const int height = measure();
    known.insert(key, height);
    return height;
}

} // namespace corvane
