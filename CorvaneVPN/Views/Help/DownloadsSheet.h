#pragma once

#include "Kit/Sheet/SheetFrame.h"

#include "Screens/Help/DownloadsScreen.h"

namespace corvane {

class BillingModel;

// The phone apps: one card per store with a code of its link and a button that opens it, or a
// placeholder until the link is known. Made once and updated in place from its screen, which loads
// the billing data when the store links are not known yet.
class DownloadsSheet : public SheetFrame {
    Q_OBJECT
public:
    explicit DownloadsSheet(BillingModel& billing, QWidget* parent = nullptr);

    DownloadsScreen& screen() const { return *m_screen; }

Q_SIGNALS:
    void loaded();

protected:
    void showEvent(QShowEvent* event) override;

private:
    DownloadsScreen* m_screen;
};

} // namespace corvane
