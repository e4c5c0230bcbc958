#pragma once

#include "Screens/KeyedListModel.h"
#include "Screens/LocationPicker/LocationPickerDecisions.h"

namespace corvane {

// The picker's lines by key. A section caption is neither chosen nor stepped on; a country header
// is while it can open, a place always.
class PickerRows : public KeyedListModel<PickerItem> {
public:
    explicit PickerRows(QObject* parent = nullptr)
        : KeyedListModel<PickerItem>([](const PickerItem& item) { return item.key; }, &pickerItemText,
                                     parent) {}

    Qt::ItemFlags flags(const QModelIndex& index) const override {
        if (!index.isValid())
            return Qt::NoItemFlags;
        const PickerItem& item = at(index.row());
        if (item.kind == PickerItem::Kind::section ||
            (item.kind == PickerItem::Kind::country && !item.country.togglable))
            return Qt::NoItemFlags;
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    }
};

} // namespace corvane
