#pragma once

#include <QList>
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

    // Registers those of `files` that this call hasn't registered before, or whose registration a
    // removal of the application fonts undid, in one go: each registration makes Qt drop every font
    // it had loaded. Returns the application fonts of the files that are registered.
    static QList<int> registerOnce(const QStringList& files);
    // Whether each of these application fonts, from registerOnce, still holds what it was
    // registered with; an id a removal freed can come back for another family's file.
    static bool stillRegistered(const QList<int>& ids);
};

} // namespace corvane::platform
