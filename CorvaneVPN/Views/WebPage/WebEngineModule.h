#pragma once

#include "WebEngine/WebEngineInterface.h"

#include <QString>

namespace corvane::platform {
class Bundle;
}

namespace corvane {

class WebView;

// The web engine module, loaded from one fixed file the first time a view is filled. A module that
// is missing, isn't one, lacks the entries or was built for another interface version fills
// nothing: its views stay empty and loading, and the failure is logged once.
class WebEngineModule {
public:
    explicit WebEngineModule(QString path);

    // The module's place in the bundle: beside the program.
    static QString bundledPath(const platform::Bundle& bundle);

    void fill(WebView& view);

private:
    webengine::FillEntry load() const;

    QString m_path;
    bool m_tried = false;
    webengine::FillEntry m_fill = nullptr;
};

// What the engine is given for a view: the view's own rules decide each navigation (a hook set later
// included), addresses that leave go through openURL, and loads are reported to the view.
webengine::ViewHost webEngineHost(WebView& view);

} // namespace corvane
