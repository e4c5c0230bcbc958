#pragma once

#include "Type/TextStyle.h"

// The text roles outside the brand's sans family (whose roles are in CorvaneType): the application's
// monospaced family for addresses, codes and figures that read like machine values, and the
// desktop's own font where the desktop draws beside it.
namespace corvane::Look {

// An address or a latency at the end of a row: 12 regular, muted.
TextStyle address();
// A figure or a shared link beside a label (devices in use, an invite link): 13 regular, soft.
TextStyle figure();
// A value on file (a phone number): 13 regular, foreground.
TextStyle number();
// A code shown large to be read out or copied (an invite code): 22 regular, foreground.
TextStyle code();
// A code typed into a small field (an invite code): 14 regular, foreground.
TextStyle codeField();
// A recovery code typed into a form's field: 15 regular, foreground.
TextStyle codeEntry();
// The secret key of an authenticator set-up: 14 regular, foreground.
TextStyle secretKey();
// One recovery code in the grid that shows them: 15 regular, foreground.
TextStyle recoveryCode();
// The initials on the avatar of the tray menu's account entry, drawn in the desktop's font: 10
// pixels, demibold.
TextStyle menuInitials();
// A licence's name in the licences list, in the desktop's font: 13 pixels, foreground.
TextStyle licenceName();
// A licence's summary under its name, in the desktop's font: 11 pixels, muted.
TextStyle licenceSummary();
// A licence's full text, in the desktop's monospaced font: 11 pixels, foreground.
TextStyle licenceText();

} // namespace corvane::Look
