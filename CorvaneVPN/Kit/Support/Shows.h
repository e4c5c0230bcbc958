#pragma once

#include <QObject>

#include <functional>
#include <utility>

namespace corvane {

// Keeps a widget showing one value of a screen model: `apply(widget, read(screen))` now and after
// each `changed`. The widget is built once and only updated; the link goes with either side.
//
//     shows(m_subtitle, m_screen, &DevicesScreen::subtitleChanged, &DevicesScreen::subtitle, &Text::setText);
template <typename Widget, typename Screen, typename Signal, typename Read, typename Apply>
void shows(Widget* widget, const Screen* screen, Signal changed, Read read, Apply apply) {
    auto show = [widget, screen, read, apply] { std::invoke(apply, widget, std::invoke(read, screen)); };
    show();
    QObject::connect(screen, changed, widget, std::move(show));
}

} // namespace corvane
