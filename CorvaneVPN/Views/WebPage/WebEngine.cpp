#include "Views/WebPage/WebEngine.h"

#include "Bundle/Bundle.h"
#include "Views/WebPage/WebEngineModule.h"
#include "Views/WebPage/WebView.h"

#include <memory>

namespace corvane {

void useWebEngine() {
    auto module = std::make_shared<WebEngineModule>(WebEngineModule::bundledPath(platform::Bundle::main()));
    WebView::setEngine([module](WebView& view) { module->fill(view); });
}

} // namespace corvane
