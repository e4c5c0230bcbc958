/*
 * Gives a page its claim notice when the account has something to claim, and ties a click to the
 * claim sheet.
 */
#include "Views/Locations/ClaimNotice.h"

#include "Screens/IPClaim/IPOffers.h"
#include "Views/IPClaim/ClaimDedicatedIPView.h"
#include "Views/IPClaim/ClaimIPNotice.h"

#include "Kit/Sheet/SheetHost.h"

#include <QPointer>

namespace corvane {

QWidget* claimNoticeFor(QWidget* page, AppModel& model, BillingModel* billing) {
    const std::optional<ClaimKind> kind = ipClaimKind(model);
    if (!kind || !billing)
        return nullptr;
    // The page is held weakly, but the model and billing must outlive the notice.
    return new ClaimIPNotice(*kind, [page = QPointer<QWidget>(page), &model, billing, kind = *kind] {
        if (page)
            SheetHost::of(page)->present(new ClaimDedicatedIPView(model, *billing, kind), true);
    });
}

} // namespace corvane
