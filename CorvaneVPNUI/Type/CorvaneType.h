#pragma once

#include "Type/TextStyle.h"

#include <QtGlobal>

// The type scale and the named text styles every view sets its text in. Sizes are in points and
// fixed: they do not follow a user text-size setting. A component takes its texts from here, so that
// one change restyles every place a role appears.
namespace corvane::CorvaneType {

inline constexpr qreal largeTitle = 30;
inline constexpr qreal title = 28;
inline constexpr qreal heading = 20;
inline constexpr qreal body = 17;
inline constexpr qreal secondary = 15;
inline constexpr qreal footnote = 13;
inline constexpr qreal label = 11;

// Named styles. Colours are the role's usual one; a component that tints a role (a tone's action
// colour) changes only the colour.
// The title of a row or a card header: 15 semibold, foreground.
TextStyle rowTitle();
// The ordinary text of a row: 15 regular, foreground.
TextStyle rowText();
// A row's value: 15 medium, foreground.
TextStyle rowValue();
// The line under a row or card title: 13 regular, muted.
TextStyle rowDetail();
// A short message in a banner or snackbar: 13 regular, foreground.
TextStyle message();
// A text action (plain button) beside a message: 13 semibold; the caller tints it.
TextStyle textAction();
// The text of notices and empty states: 14 regular, soft.
TextStyle notice();
// A small control label such as "Show"/"Hide": 14 medium, soft.
TextStyle control();
// A section's caption: 12 medium, muted, upper case, 0.3 points apart.
TextStyle sectionCaption();
// The summary under a section's caption: 14 regular, soft.
TextStyle sectionSummary();
// A card's secondary line (smart card subtitle): 12 regular, muted.
TextStyle caption();
// What a person types into a field: 15 regular, foreground.
TextStyle field();
// The label above a field: 13 medium, soft.
TextStyle fieldLabel();
// A key and its value on one line: 13 regular, foreground.
TextStyle keyValue();

} // namespace corvane::CorvaneType
