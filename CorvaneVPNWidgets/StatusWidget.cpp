/*
 * Supplies the status widget's data and views: the provider pairs a status with the current UTC
 * time, and makeView() picks the view for a size and gives it the intents to perform. The status
 * comes in as an argument, so reading the store stays separate from building the view.
 */
#include "StatusWidget.h"

#include "SharedStatusStore.h"

#include "WidgetViews/LargeStatusWidgetView.h"
#include "WidgetViews/MediumStatusWidgetView.h"
#include "WidgetViews/SmallStatusWidgetView.h"

namespace corvane {

StatusEntry StatusProvider::placeholder() {
    return {QDateTime::currentDateTimeUtc(), SharedStatus::sample()};
}

StatusEntry StatusProvider::snapshot(bool isPreview) {
    return {QDateTime::currentDateTimeUtc(), isPreview ? SharedStatus::sample() : SharedStatusStore::read()};
}

StatusTimeline StatusProvider::timeline() {
    // The list holds exactly one entry, which lets makeContent() take the first without checking
    // for an empty list.
    return {{StatusEntry{QDateTime::currentDateTimeUtc(), SharedStatusStore::read()}}, ReloadPolicy::never};
}

QSize StatusWidget::size(WidgetFamily family) {
    switch (family) {
    case WidgetFamily::systemMedium:
        return {364, 170};
    case WidgetFamily::systemLarge:
        return {364, 382};
    case WidgetFamily::systemSmall:
        break;
    }
    // The small size breaks out of the switch and ends here, so every path returns a size.
    return {170, 170};
}

ConnectToIntent StatusWidget::connectTo(const SharedStatus::Place& place) {
    return ConnectToIntent{PlaceEntity::from(place)};
}

QWidget* StatusWidget::makeView(WidgetFamily family, const SharedStatus& status, QWidget* parent) {
    // Wraps connectTo() so that its ConnectToIntent becomes the AnyIntent the builder type
    // returns.
    const ConnectToBuilder builder = [](const SharedStatus::Place& place) -> AnyIntent {
        return connectTo(place);
    };
    switch (family) {
    case WidgetFamily::systemMedium:
        return new MediumStatusWidgetView(status, mediumLimit, builder, parent);
    case WidgetFamily::systemLarge:
        return new LargeStatusWidgetView(status, ConnectIntent(), builder, parent);
    case WidgetFamily::systemSmall:
        break;
    }
    return new SmallStatusWidgetView(status, ConnectIntent(), parent);
}

} // namespace corvane
