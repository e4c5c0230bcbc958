#pragma once

class QWidget;

namespace corvane {

class MacSheets;

// The router of the application-wide sheets of the window `widget` is in, made on first use. A page
// or sheet opens a sheet through it; the window's presenter shows it there. Each window has its own.
MacSheets& windowSheets(QWidget* widget);

} // namespace corvane
