#pragma once

#include <QSize>

#include <optional>

class QWidget;

namespace corvane {

// The size a sheet's content asks for. In a sheet it takes the sheet's width and asks for the
// height of `size`, less where the window is smaller, a scrolling part of it taking the difference;
// on its own (a picture, a test) it starts at `size`. A height of 0 asks for the content's own.
void setSheetContentSize(QWidget* content, QSize size);

// The height the content asked for with setSheetContentSize(), if it did.
std::optional<int> sheetContentHeight(const QWidget* content);

} // namespace corvane
