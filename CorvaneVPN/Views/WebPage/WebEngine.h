#pragma once

namespace corvane {

// Makes every WebView show its page in the web engine module beside the program (Qt WebEngine,
// each view with a private off-the-record profile of its own). The module is loaded only when the
// first view is filled. The program calls this once, before the first window.
void useWebEngine();

} // namespace corvane
