#pragma once

#include "Model/AppModel.h"
#include "Model/PreviewData.h"

namespace corvane::test {

// The free tier as AppModel::simulateFreeTier makes it, but resetting a month after the sample's
// moment rather than the clock's, so that its pictures come out the same on any day.
inline void sampleFreeTier(AppModel& model, double usedFraction) {
    model.simulateFreeTier(true, usedFraction);
    Access access = *model.access();
    access.dataAllowance->resetsAt = PreviewData::now().addDays(30);
    model.setAccess(access);
}

} // namespace corvane::test
