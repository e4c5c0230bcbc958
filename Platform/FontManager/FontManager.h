#pragma once

#include <QString>
#include <QStringList>

namespace corvane::platform {

// Process-scoped font registration: the fonts serve this process for its lifetime; nothing is
// installed for the user or the system. Needs the Qt GUI application.
class FontManager {
public:
    struct Registration {
        QStringList families;    // the families the registered files provide
        QStringList failedFiles; // files that could not be read as fonts
        QList<int> ids;          // the application font of each registered file
    };

    // Registers the files in one go. A file that is missing or no font is logged and listed,
    // never fatal; the others are registered regardless.
    static Registration registerFontFiles(const QStringList& files);
};

} // namespace corvane::platform
