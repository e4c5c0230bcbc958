#pragma once

class QLineEdit;

namespace corvane {

// Gives a frameless line edit the brand's text, placeholder and selection colours on a clear
// background, now and again whenever the appearance changes.
void followBrandEditColours(QLineEdit* edit);

} // namespace corvane
