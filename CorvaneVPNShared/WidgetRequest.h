#pragma once

#include "Coding/Json.h"

#include <QHash>
#include <QString>

#include <optional>

namespace corvane {

// What a widget asks the application to do: connect (to a place by its identifier, or to a place
// the application chooses) or disconnect.
class WidgetRequest {
public:
    enum class Kind { connect, disconnect };

    static WidgetRequest connect(std::optional<QString> placeID = std::nullopt);
    static WidgetRequest disconnect();

    Kind kind() const { return m_kind; }
    // The place to connect to; absent for a disconnect and for a connect to the application's choice.
    const std::optional<QString>& placeID() const { return m_placeID; }

    bool operator==(const WidgetRequest&) const = default;

private:
    WidgetRequest(Kind kind, std::optional<QString> placeID) : m_kind(kind), m_placeID(std::move(placeID)) {}

    Kind m_kind;
    std::optional<QString> m_placeID;
};

size_t qHash(const WidgetRequest& request, size_t seed = 0);

} // namespace corvane

// {"connect":{"placeID":"smart"}}, {"connect":{}} or {"disconnect":{}}.
template <> struct corvane::coding::JsonCoder<corvane::WidgetRequest> {
    static corvane::WidgetRequest decode(const QJsonValue& value, const DecodeContext& context);
    static QJsonValue encode(const corvane::WidgetRequest& value, const EncodeContext& context);
};
