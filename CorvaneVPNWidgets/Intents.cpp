/*
 * Turns each widget action into a WidgetRequest and leaves it in the shared defaults: perform()
 * takes the value from request() and hands it to postWidgetRequest(), the one place here that
 * picks the store and the timestamp. Since request() posts nothing itself, the choice can be
 * examined without sending it.
 */
#include "Intents.h"

#include "SharedStatusStore.h"
#include "WidgetRequestInbox.h"

#include <QDateTime>

namespace corvane {

void postWidgetRequest(const WidgetRequest& request) {
    // UTC keeps the stamp independent of the machine's time zone.
    WidgetRequestInbox::post(request, SharedStatusStore::defaults(), QDateTime::currentDateTimeUtc());
}

QString ConnectIntent::title() {
    return QStringLiteral("Connect CorvaneVPN");
}

WidgetRequest ConnectIntent::request() const {
    return WidgetRequest::connect();
}

void ConnectIntent::perform() const {
    postWidgetRequest(request());
}

QString DisconnectIntent::title() {
    return QStringLiteral("Disconnect CorvaneVPN");
}

WidgetRequest DisconnectIntent::request() const {
    return WidgetRequest::disconnect();
}

void DisconnectIntent::perform() const {
    postWidgetRequest(request());
}

QString ToggleVPNIntent::title() {
    return QStringLiteral("Turn CorvaneVPN On or Off");
}

QString ToggleVPNIntent::valueTitle() {
    return QStringLiteral("On");
}

WidgetRequest ToggleVPNIntent::request() const {
    // When the control shows the VPN as on, it passes false here, which becomes a disconnect
    // request.
    return value ? WidgetRequest::connect() : WidgetRequest::disconnect();
}

void ToggleVPNIntent::perform() const {
    postWidgetRequest(request());
}

QString ConnectToIntent::title() {
    return QStringLiteral("Connect CorvaneVPN To");
}

QString ConnectToIntent::placeTitle() {
    return QStringLiteral("Location");
}

WidgetRequest ConnectToIntent::request() const {
    // Unlike ConnectIntent, which names no place, this passes an identifier along.
    return WidgetRequest::connect(place.id);
}

void ConnectToIntent::perform() const {
    postWidgetRequest(request());
}

} // namespace corvane
