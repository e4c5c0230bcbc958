#pragma once

#include "WebEngine/WebEngineInterface.h"

#include <QProcessEnvironment>
#include <QString>

#include <sys/types.h>
#include <unistd.h>

namespace corvane::platform {
class Bundle;
}

namespace corvane {

class WebView;

// The web engine module, loaded from one fixed file the first time a view is filled. A module that
// is missing, isn't one, lacks the entries or was built for another interface version fills
// nothing, and neither does an engine that would refuse to start in this process: each view then
// hands its page to the browser and says so, and the failure is logged once.
class WebEngineModule {
public:
    explicit WebEngineModule(QString path, uid_t user = geteuid(),
                             QProcessEnvironment environment = QProcessEnvironment::systemEnvironment());

    // The module's place in the bundle: beside the program.
    static QString bundledPath(const platform::Bundle& bundle);

    void fill(WebView& view);

private:
    webengine::FillEntry load() const;

    QString m_path;
    uid_t m_user;
    QProcessEnvironment m_environment;
    bool m_tried = false;
    webengine::FillEntry m_fill = nullptr;
};

// Whether the engine would end the whole process at its start: its sandbox refuses to run as root,
// unless the environment turns the sandbox off.
bool engineRefusesToStart(uid_t user, const QProcessEnvironment& environment);

// What the engine is given for a view: the view's own rules decide each navigation (a hook set later
// included), addresses that leave go through openURL, and loads are reported to the view.
webengine::ViewHost webEngineHost(WebView& view);

} // namespace corvane
