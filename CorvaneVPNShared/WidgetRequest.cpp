/*
 * Builds, hashes and converts widget requests to and from a JSON object whose single case name
 * says what to do. Decoding goes back through the two factories, so a decoded disconnect never
 * carries a place.
 */
#include "WidgetRequest.h"

#include "Coding/CaseObject.h"

namespace corvane {

WidgetRequest WidgetRequest::connect(std::optional<QString> placeID) {
    return WidgetRequest(Kind::connect, std::move(placeID));
}

WidgetRequest WidgetRequest::disconnect() {
    return WidgetRequest(Kind::disconnect, std::nullopt);
}

size_t qHash(const WidgetRequest& request, size_t seed) {
    // Hashing has_value() separately keeps a connect without a place apart from one whose place is
    // an empty string, as equality does.
    return qHashMulti(seed, int(request.kind()), request.placeID().has_value(),
                      request.placeID().value_or(QString()));
}

} // namespace corvane

namespace corvane::coding {

WidgetRequest JsonCoder<WidgetRequest>::decode(const QJsonValue& value, const DecodeContext& context) {
    const CaseObject found = CaseObject::read(value, {"connect", "disconnect"}, context);
    // The index follows the order of the names passed to read: 0 is connect, 1 is disconnect.
    if (found.index == 1)
        return WidgetRequest::disconnect();
    return WidgetRequest::connect(readMember<std::optional<QString>>(
        found.payload, QLatin1StringView("placeID"), found.payloadContext));
}

QJsonValue JsonCoder<WidgetRequest>::encode(const WidgetRequest& value, const EncodeContext& context) {
    if (value.kind() == WidgetRequest::Kind::disconnect)
        return CaseObject::write("disconnect", {});
    QJsonObject payload;
    writeMember(payload, QStringLiteral("placeID"), value.placeID(), context);
    return CaseObject::write("connect", payload);
}

} // namespace corvane::coding
