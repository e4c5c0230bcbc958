#pragma once

#include <QString>

// What the disclosure card and the expandable list show, decided apart from the widgets.
namespace corvane {

// The header of a disclosure card.
struct DisclosureHeaderContent {
    QString control;         // "Hide" while open, "Show" while closed
    qreal chevronRotation;   // degrees: 180 points the chevron up
    QString accessibleValue; // "Expanded" / "Collapsed"
    friend bool operator==(const DisclosureHeaderContent&, const DisclosureHeaderContent&) = default;
};
DisclosureHeaderContent disclosureHeader(bool open);

// The parts of an expandable list for its counts and states.
struct ExpandableListLayout {
    enum class ListPart { none, emptyCard, card };

    bool isOpen;
    int visibleCount;
    int hiddenCount;
    bool showsToggle;
    QString toggleLabel;
    bool showsControls;
    ListPart listPart;
    friend bool operator==(const ExpandableListLayout&, const ExpandableListLayout&) = default;
};

// The toggle's text: "Show Fewer" when expanded, "Show <hidden> More" with a preview, and without
// one "Show" for a single item or "Show all <count>". Numbers are plain digits.
QString expandToggleLabel(int itemCount, int preview, bool expanded);

// A negative preview counts as 0.
ExpandableListLayout expandableListLayout(int itemCount, int preview, bool forceOpen, bool expanded,
                                          bool hasEmptyText);

} // namespace corvane
