#pragma once

#include <QString>

// How an installed copy makes itself known to the desktop: its launcher entry, the default
// handler of its link scheme and its icon, where both GIO and xdg-utils look for them.
namespace corvane::DesktopRegistration {

// The text of a mimeapps.list with `desktopId` as the default application for `mimeType`. Every
// other line (the person's other defaults, associations, comments) stays as it was.
QString withDefaultApplication(const QString& mimeappsList, const QString& mimeType,
                               const QString& desktopId);

// Makes `desktopId` the default for `mimeType` in `configHome`/mimeapps.list; false when the file
// could not be written.
bool setDefaultApplication(const QString& configHome, const QString& mimeType, const QString& desktopId);

// Refreshes the folder's mimeinfo.cache with the desktop's update-desktop-database, when the
// machine has it; its absence or failure leaves the cache as it was.
void refreshApplicationsIndex(const QString& applicationsFolder);

// Copies the icon themes below `from` (hicolor/<size>/apps/<name>.png …) into `iconsFolder`,
// replacing files of the same names; false at the first file that could not be copied.
bool installIcons(const QString& from, const QString& iconsFolder);

} // namespace corvane::DesktopRegistration
