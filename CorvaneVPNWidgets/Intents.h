#pragma once

#include "Places/PlaceEntity.h"

#include "WidgetRequest.h"

#include <QString>

namespace corvane {

// What the widgets and the control do: each intent leaves one request for the application in the
// app group and announces it. None waits for the application or touches the tunnel.

struct ConnectIntent {
    static QString title();
    WidgetRequest request() const;
    void perform() const;
};

struct DisconnectIntent {
    static QString title();
    WidgetRequest request() const;
    void perform() const;
};

// The control's flip: `value` is the state the user switched to.
struct ToggleVPNIntent {
    bool value = false;

    static QString title();
    static QString valueTitle();
    WidgetRequest request() const;
    void perform() const;
};

// A place row's tap; only the place's identifier reaches the application.
struct ConnectToIntent {
    PlaceEntity place;

    static QString title();
    static QString placeTitle();
    WidgetRequest request() const;
    void perform() const;
};

// Posts the request into the app group, stamped now; does nothing when the group is not configured.
void postWidgetRequest(const WidgetRequest& request);

} // namespace corvane
