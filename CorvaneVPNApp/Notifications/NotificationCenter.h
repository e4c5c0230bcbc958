#pragma once

namespace corvane::platform {
class UserNotificationCenter;
}

namespace corvane {

// The desktop's notification centre for this application; nullptr when the program does not run
// from an application bundle (a folder whose Info.json names the application) or has no session
// bus. The models reach the centre only through this, and ask nothing of it when it is absent.
platform::UserNotificationCenter* userNotificationCenter();

} // namespace corvane
