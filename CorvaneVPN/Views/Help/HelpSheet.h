#pragma once

#include "Kit/Sheet/SheetFrame.h"

namespace corvane {

// The ways to reach support: a chat, e-mail (copied or composed) and the guides. Nothing here
// changes the application or closes the sheet except "Done".
class HelpSheet : public SheetFrame {
    Q_OBJECT
public:
    explicit HelpSheet(QWidget* parent = nullptr);

    // Puts the support address, alone, on the clipboard.
    void copyAddress();
};

} // namespace corvane
