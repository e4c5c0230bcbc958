/*
 * Works out, from plain counts and flags, what a disclosure card's header and an expandable list
 * should show. These are free functions that hold no state and touch no widget, so a caller can
 * ask again after a change and apply the result. expandableListLayout() clamps the counts first
 * and then takes the toggle's text from expandToggleLabel().
 */
#include "Kit/Disclosure/DisclosureDecisions.h"

#include <QCoreApplication>

#include <algorithm>

namespace corvane {

DisclosureHeaderContent disclosureHeader(bool open) {
    if (open)
        return {QCoreApplication::translate("DisclosureCard", "Hide"), 180,
                QCoreApplication::translate("DisclosureCard", "Expanded")};
    return {QCoreApplication::translate("DisclosureCard", "Show"), 0,
            QCoreApplication::translate("DisclosureCard", "Collapsed")};
}

namespace {

int hidden(int itemCount, int preview) {
    // 10 items with a preview of 3 hide 7; 2 items with a preview of 3 hide 0, not -1.
    return itemCount - std::min(itemCount, preview);
}

} // namespace

QString expandToggleLabel(int itemCount, int preview, bool expanded) {
    preview = std::max(0, preview);
    if (expanded)
        return QCoreApplication::translate("ExpandableList", "Show Fewer");
    if (preview != 0)
        return QCoreApplication::translate("ExpandableList", "Show %1 More")
            .arg(QString::number(hidden(itemCount, preview)));
    if (itemCount == 1)
        return QCoreApplication::translate("ExpandableList", "Show");
    return QCoreApplication::translate("ExpandableList", "Show all %1").arg(QString::number(itemCount));
}

ExpandableListLayout expandableListLayout(int itemCount, int preview, bool forceOpen, bool expanded,
                                          bool hasEmptyText) {
    preview = std::max(0, preview);
    itemCount = std::max(0, itemCount);
    const bool isOpen = expanded || forceOpen;
    const int visible = isOpen ? itemCount : std::min(itemCount, preview);
    // Counted as if closed, even while open: 10 rows with a preview of 3 give 7 either way. If it
    // fell to 0 on expanding, the toggle would vanish and the list could not be closed again.
    const int hiddenCount = hidden(itemCount, preview);
    ExpandableListLayout::ListPart part = ExpandableListLayout::ListPart::none;
    if (itemCount == 0 && hasEmptyText)
        part = ExpandableListLayout::ListPart::emptyCard;
    else if (visible > 0)
        part = ExpandableListLayout::ListPart::card;
    return {isOpen,
            visible,
            hiddenCount,
            hiddenCount > 0 && !forceOpen,
            expandToggleLabel(itemCount, preview, expanded),
            isOpen,
            part};
}

} // namespace corvane
