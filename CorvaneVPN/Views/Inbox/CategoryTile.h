#pragma once

#include "Color/Color.h"
#include "Views/Common/PanelCard.h"

#include "Models/Notifications/InboxNotification.h"

#include <QString>

namespace corvane {

class SymbolView;

struct CategoryLook {
    QString symbol;
    Color color;
};
CategoryLook categoryLook(NotificationCategory category);

// The category's symbol on a soft rounded tile, 28 points square; it shows another category in
// place.
class CategoryTile : public PanelCard {
    Q_OBJECT
public:
    explicit CategoryTile(NotificationCategory category, QWidget* parent = nullptr);

    void setCategory(NotificationCategory category);

private:
    SymbolView* m_symbol;
};

} // namespace corvane
