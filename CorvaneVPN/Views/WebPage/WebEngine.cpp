#include "Views/WebPage/WebEngine.h"

#include "Bundle/Bundle.h"
#include "Views/WebPage/WebEngineModule.h"
#include "Views/WebPage/WebView.h"

#include <memory>
#include <optional>

namespace corvane {

void useWebEngine() {
    // Made with the first view: a start shows none, and the module reads the whole environment.
    auto module = std::make_shared<std::optional<WebEngineModule>>();
    WebView::setEngine([module](WebView& view) {
        if (!*module)
            module->emplace(WebEngineModule::bundledPath(platform::Bundle::main()));
        (*module)->fill(view);
    });
}

} // namespace corvane
