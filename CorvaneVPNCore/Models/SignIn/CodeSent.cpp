/*
 * Gives each phone channel its display title, and a null string for other values.
 */
#include "Models/SignIn/CodeSent.h"

namespace corvane {

QString title(PhoneChannel channel) {
    switch (channel) {
    case PhoneChannel::sms:
        return QStringLiteral("SMS");
    case PhoneChannel::whatsapp:
        return QStringLiteral("WhatsApp");
    }
    return {};
}

} // namespace corvane
