#pragma once

#include "Coding/RawValue.h"
#include "Support/ValueHash.h"

#include <QString>

#include <chrono>

namespace corvane {

// The service's answer when it has e-mailed a sign-in or step-up code.
struct CodeSent {
    QString email; // where the code went
    std::chrono::seconds expiresIn{0};
    std::chrono::seconds resendAfter{0}; // before another code may be asked for

    bool operator==(const CodeSent&) const = default;
};

inline size_t qHash(const CodeSent& c, size_t seed = 0) {
    return hashFields(seed, c.email, c.expiresIn, c.resendAfter);
}

// How a phone verification code is delivered; the raw value is sent as the channel.
enum class PhoneChannel { sms, whatsapp };

template <>
inline constexpr auto enumCases<PhoneChannel> = std::to_array<EnumCase<PhoneChannel>>({
    {PhoneChannel::sms, "sms"},
    {PhoneChannel::whatsapp, "whatsapp"},
});
template <> inline constexpr std::string_view enumName<PhoneChannel> = "PhoneChannel";

QString title(PhoneChannel channel); // "SMS", "WhatsApp"

} // namespace corvane
