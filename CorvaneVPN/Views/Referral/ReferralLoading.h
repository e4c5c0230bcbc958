#pragma once

#include <QCoroTask>

namespace corvane {

class AppModel;

// The model's referral load: the answer becomes the held referral; a failure only marks it failed
// and keeps what was held. Never throws.
QCoro::Task<> loadReferral(AppModel& model);

} // namespace corvane
