#pragma once

#include "Screens/KeyedListModel.h"
#include "Screens/Locations/LocationsItems.h"

namespace corvane {

// The page's lines by key. Places and the countries that can open are stepped on and chosen;
// captions, filters, the smart card, empty cards and notes are not (their buttons take clicks).
class LocationsRows : public KeyedListModel<LocationsItem> {
public:
    explicit LocationsRows(QObject* parent = nullptr)
        : KeyedListModel<LocationsItem>([](const LocationsItem& item) { return item.key; },
                                        &locationsItemText, parent) {}

    Qt::ItemFlags flags(const QModelIndex& index) const override {
        if (!index.isValid())
            return Qt::NoItemFlags;
        const LocationsItem& item = at(index.row());
        const bool steps = item.kind == LocationsItem::Kind::place ||
                           (item.kind == LocationsItem::Kind::country && item.country.togglable);
        return steps ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
    }
};

} // namespace corvane
