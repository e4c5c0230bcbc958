#pragma once

class QWidget;

namespace corvane {

// Closes the sheet that holds `content`: the window's sheet host lets it go when it shows it (the
// presenter then clears the router's sheet), and a sheet shown as a window of its own closes.
void dismissSheet(QWidget* content);

} // namespace corvane
