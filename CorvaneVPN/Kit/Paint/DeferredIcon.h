#pragma once

#include <QIcon>

#include <functional>

namespace corvane {

// An icon made by `make` the first time it is drawn or measured, not when it is handed out: Qt's
// standard icons read their images through every image format plugin, which a control that may
// never show its icon (the menu bar's overflow button) shouldn't cost the start.
QIcon deferredIcon(std::function<QIcon()> make);

} // namespace corvane
