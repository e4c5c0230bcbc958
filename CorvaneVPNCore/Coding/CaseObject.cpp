/*
 * Reads and writes objects whose single recognised key selects a case and holds that case's
 * payload.
 */
#include "Coding/CaseObject.h"

namespace corvane::coding {

CaseObject CaseObject::read(const QJsonValue& value, std::initializer_list<const char*> cases,
                            const DecodeContext& context) {
    const QJsonObject object = requireObject(value, context);
    // Stays -1 without a match and turns -2 at a second one, so one test for a negative value
    // catches both.
    int found = -1;
    int index = 0;
    for (const char* name : cases) {
        if (object.contains(QLatin1StringView(name))) {
            if (found >= 0) {
                found = -2;
                break;
            }
            found = index;
        }
        ++index;
    }
    if (found < 0)
        context.fail(DecodingError::Kind::typeMismatch,
                     QStringLiteral("Invalid number of keys found, expected one."));
    // fail() throws, so found is a valid position in the list here.
    const char* name = *(cases.begin() + found);
    // Extends the path by the case name, so errors inside the payload point there.
    const DecodeContext payloadContext = context.at(QLatin1StringView(name));
    return {found, requireObject(object.value(QLatin1StringView(name)), payloadContext), payloadContext};
}

QJsonObject CaseObject::write(const char* caseName, QJsonObject payload) {
    return QJsonObject{{QLatin1StringView(caseName), payload}};
}

} // namespace corvane::coding
