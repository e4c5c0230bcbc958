#pragma once

#include "Intents.h"

#include "SharedStatus.h"

#include <QDateTime>
#include <QList>
#include <QSize>

class QWidget;

namespace corvane {

// The sizes the status widget comes in.
enum class WidgetFamily { systemSmall, systemMedium, systemLarge };

// One state of a status widget: the status to show from `date` on.
struct StatusEntry {
    QDateTime date;
    SharedStatus status;
};

// When a widget asks for its status again: never by itself; only when the application announces
// a new status.
enum class ReloadPolicy { never };

struct StatusTimeline {
    QList<StatusEntry> entries;
    ReloadPolicy policy = ReloadPolicy::never;
};

// Where the status widget's entries come from. Reads the app group afresh on every call except for
// placeholders and previews, which show the sample status.
namespace StatusProvider {

StatusEntry placeholder();
StatusEntry snapshot(bool isPreview);
StatusTimeline timeline();

} // namespace StatusProvider

// The status widget: its kind, names and sizes, and the view of each size.
namespace StatusWidget {

inline const QString kind = QStringLiteral("status");
inline const QString displayName = QStringLiteral("CorvaneVPN");
inline const QString description = QStringLiteral("See if you're protected, and connect with one click.");
inline constexpr WidgetFamily families[] = {WidgetFamily::systemSmall, WidgetFamily::systemMedium,
                                            WidgetFamily::systemLarge};
// The medium widget's most dedicated IPs.
inline constexpr int mediumLimit = 2;

// The size of a widget of the family on the desktop, in points.
QSize size(WidgetFamily family);
// The intent of a place row: connect to that place (its address dropped).
ConnectToIntent connectTo(const SharedStatus::Place& place);
// The view of the family for the status.
QWidget* makeView(WidgetFamily family, const SharedStatus& status, QWidget* parent = nullptr);

} // namespace StatusWidget

} // namespace corvane
