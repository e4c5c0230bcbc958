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
// A title set large inside a sheet's body (a picker's heading, the outcome of a payment).
inline constexpr qreal sheetHeading = 22;
inline constexpr qreal body = 17;
inline constexpr qreal secondary = 15;
inline constexpr qreal footnote = 13;
inline constexpr qreal label = 11;

// Named styles. Colours are the role's usual one; a component that tints a role (a tone's action
// colour, a state's colour) changes only the colour. The roles outside the brand's sans family (the
// monospaced values, the desktop's own font) are the view kit's, in Look/LookType.h.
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
// The label beside a toggle inside a sheet's card: 13 regular, foreground.
TextStyle toggleLabel();

// Titles and figures.
// The product's name at the top of the sidebar: display 22 semibold, foreground.
TextStyle wordmark();
// The product's name on the sign-in panel: display 24 semibold, foreground.
TextStyle panelWordmark();
// The large line beside the sign-in form: display 32 semibold, 1.12 points tighter, foreground.
TextStyle panelTagline();
// The headline a page opens with (the connection state, the plan, the person's name): display 22
// semibold, foreground.
TextStyle headline();
// The product's name on the about page: 20 semibold, foreground.
TextStyle productName();
// The title of a small sheet set without a display title: 17 semibold, foreground.
TextStyle sheetTitle();
// The name on a plan card: 18 semibold, foreground.
TextStyle planName();
// The price on a plan card: 26 semibold, foreground.
TextStyle price();
// A running figure that fills a card (time connected): display 26 semibold, foreground.
TextStyle largeFigure();
// The figure in a stat tile: display 17 semibold, foreground.
TextStyle statFigure();
// The place a page is about, under its caption (the connect page's location): 16 semibold,
// foreground.
TextStyle featuredTitle();

// Lists, cards and paragraphs.
// The title of an item in a list (a device, a place, a payment method, a member): 14 medium,
// foreground.
TextStyle itemTitle();
// The plain text of a list item or of a sheet's body: 14 regular, foreground.
TextStyle itemText();
// The title of a compact card (an incident, a warning): 14 semibold, foreground.
TextStyle compactTitle();
// The paragraph or subtitle under a page's, sheet's or card's title: 14 regular, muted.
TextStyle lead();
// A line in a short list of facts (a plan's features, an address's state): 13 regular, foreground.
TextStyle listLine();
// A row's value that yields to its key (a member's role): 15 medium, muted.
TextStyle secondaryValue();
// The paragraph of an onboarding step: 16 regular, muted.
TextStyle onboardingText();
// The title of a card to choose (a sign-in method, a two-factor option): 15 medium, foreground.
TextStyle optionTitle();
// The title of a small block (a menu header, a group inside a sheet, a name in a tight card) and a
// step's number: 13 semibold, foreground.
TextStyle smallTitle();
// A name or value that stands out in a dense line (a domain, a usage figure, a grid label): 13
// medium, foreground.
TextStyle compactValue();
// The body of a card that explains (a warning card, a note under a row): 13 regular, soft.
TextStyle cardText();
// Fine print under everything else (a version, a time, a traffic note): 12 regular, faint.
TextStyle finePrint();
// The smallest caption beside a compact row (a time, a status): 11 regular, muted; a state tints it.
TextStyle smallCaption();
// The label under a settings tab's symbol: 11 medium, foreground (the tab tints it).
TextStyle tabLabel();
// The text of a pill or badge: 12 semibold; the caller tints it.
TextStyle badge();
// The coloured dot before a status word: 7 regular; the caller tints it.
TextStyle statusDot();
// The count on a sidebar badge, drawn on the badge's fill: 11 semibold, foreground.
TextStyle countBadge();
// The text of a small tag drawn on a fill (a country's badge): 12 medium, foreground.
TextStyle tag();

// Forms on pages (sign-in, profile, steps).
// The subtitle under a step's title: 15 regular, muted.
TextStyle formLead();
// The label above a page form's field: 14 medium, foreground.
TextStyle formLabel();
// What a person types into a page form's field: 14 regular, foreground.
TextStyle formField();
// One digit of a code typed box by box: 18 medium, foreground.
TextStyle codeDigit();

// Failures.
// An error line under a field, a form or a list: 13 regular, destructive.
TextStyle errorLine();
// An error under a large form (sign-in, onboarding): 14 regular, destructive.
TextStyle formError();

// Text buttons. The caller tints them (the page accent, a destructive action).
// A text button in a row or card (Edit, Copy, Manage): 13 medium.
TextStyle link();
// A quieter text button (Cancel, a link inside a paragraph): 13 regular.
TextStyle quietLink();
// A small text button in a tile or a card's corner: 12 regular.
TextStyle smallLink();
// A small text button that stands out (the sidebar's plan button): 12 medium.
TextStyle smallAction();
// A text button in a page's or card's header (Done, Change): 14 semibold.
TextStyle headerAction();
// A text button beside a field or under a panel's text (Save, See Plans): 14 medium.
TextStyle fieldAction();
// A text button under a form (Resend): 14 regular.
TextStyle formLink();

} // namespace corvane::CorvaneType
