#pragma once

#include <QWidget>

namespace corvane {

// The object of type T that the window of `widget` owns, made on first use: each window has its
// own (its sheet host, its router of sheets), so nothing is shared between windows or tests.
// T is a QObject made as `new T(window)`.
template <class T> T& windowOwned(QWidget* widget) {
    QWidget* window = widget->window();
    if (auto* owned = window->findChild<T*>(QString(), Qt::FindDirectChildrenOnly))
        return *owned;
    return *new T(window);
}

} // namespace corvane
