#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace corvane {

// Where a saved file goes unless the person picks another folder: the desktop's downloads folder, or
// the home folder where there is none.
QString saveFolder();

// Asks where to save a file, suggesting a name in saveFolder(), without a nested event loop: the dialog is
// the owner's child, shown window-modal, and goes with the owner. `chosen` hears the path, or an empty text
// when the person cancels; never once the owner has gone.
void askForSaveLocation(QWidget* owner, const QString& suggestedName, const QString& filter,
                        std::function<void(const QString& path)> chosen);

} // namespace corvane
