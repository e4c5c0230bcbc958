#pragma once

#include <QString>

#include <functional>

namespace corvane {

// The heights of painted rows, measured once per process rather than by each list that opens: every
// list of a look asks the same few shapes. `style` names the look of the rows (their stamps' fonts
// and metrics), `shape` what else decides a height (the kind of row, a text that wraps, the width).
// Forgotten when the fonts change, after which rows measure again.
int rowHeight(const QString& style, const QString& shape, const std::function<int()>& measure);

} // namespace corvane
