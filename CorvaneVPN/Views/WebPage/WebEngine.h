#pragma once

namespace corvane {

// Makes every WebView show its page in Qt WebEngine, each view with a private off-the-record
// profile of its own. The program calls it once, before the first window; Chromium's sandbox needs
// no set-up here.
void useWebEngine();

} // namespace corvane
