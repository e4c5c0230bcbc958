#pragma once

#include <QString>

namespace corvane {

// Text typed by the person without spaces and tabs at either end; line breaks stay.
QString trimmedSpacesAndTabs(const QString& text);

} // namespace corvane
