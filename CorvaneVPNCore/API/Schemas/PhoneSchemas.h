/*
 * Describes the requests and answers of both chores as plain structs, each with a jsonFields()
 * that ties members to JSON keys. PhoneVerificationRequest is answered through
 * PhoneVerificationStarted, and DataExport tracks an export whose content is held by
 * DataExportContent. The aliases at the end wrap the answers in envelopes; DataExportContent has
 * none, as it declares its own "data" key.
 */
#pragma once

// Two account chores: verifying the phone number by a code sent over SMS or WhatsApp (a
// confirmed code answers with the updated user), and the export of the account's personal data.

#include "API/Schemas/Envelopes.h"
#include "API/Schemas/UserSchemas.h"

namespace corvane::Components::Schemas {

struct PhoneVerificationRequest {
    // PhoneVerificationStarted repeats this enum as a type of its own, so a channel cannot be
    // assigned from one struct to the other without a conversion. A new channel belongs in both.
    enum class ChannelPayload { sms, whatsapp };
    friend constexpr auto enumCasesOf(ChannelPayload) {
        using enum ChannelPayload;
        return caseTable<ChannelPayload>("PhoneVerificationRequest.ChannelPayload",
                                         {{sms, "sms"}, {whatsapp, "whatsapp"}});
    }

    std::optional<ChannelPayload> channel;
    // Optional, so the same struct can carry a number alone or a number together with a code. An
    // empty text in it still counts as a present code.
    std::optional<QString> code;
    QString phoneE164;

    static constexpr auto jsonFields() {
        using S = PhoneVerificationRequest;
        return fieldList(field("channel", &S::channel), field("code", &S::code),
                         field("phoneE164", &S::phoneE164));
    }
    bool operator==(const PhoneVerificationRequest&) const = default;
};

struct PhoneVerificationStarted {
    enum class ChannelPayload { sms, whatsapp };
    friend constexpr auto enumCasesOf(ChannelPayload) {
        using enum ChannelPayload;
        return caseTable<ChannelPayload>("PhoneVerificationStarted.ChannelPayload",
                                         {{sms, "sms"}, {whatsapp, "whatsapp"}});
    }

    // Always holds a channel, while the request may leave its own empty.
    ChannelPayload channel{};
    QString phoneE164;
    qint64 resendAfterSeconds = 0;

    static constexpr auto jsonFields() {
        using S = PhoneVerificationStarted;
        return fieldList(field("channel", &S::channel), field("phoneE164", &S::phoneE164),
                         field("resendAfterSeconds", &S::resendAfterSeconds));
    }
    bool operator==(const PhoneVerificationStarted&) const = default;
};

struct DataExport {
    enum class StatusPayload { preparing, ready };
    friend constexpr auto enumCasesOf(StatusPayload) {
        using enum StatusPayload;
        return caseTable<StatusPayload>("DataExport.StatusPayload",
                                        {{preparing, "preparing"}, {ready, "ready"}});
    }

    // Not tied to status by the type: test this optional and readyAt before use, even when status
    // is ready.
    std::optional<QString> downloadUrl;
    QString id;
    std::optional<QDateTime> readyAt;
    QDateTime requestedAt;
    StatusPayload status{};

    static constexpr auto jsonFields() {
        using S = DataExport;
        return fieldList(field("downloadUrl", &S::downloadUrl), field("id", &S::id),
                         field("readyAt", &S::readyAt), field("requestedAt", &S::requestedAt),
                         field("status", &S::status));
    }
    bool operator==(const DataExport&) const = default;
};

// The exported data itself under "data", kept whole: its members are the service's to choose.
struct DataExportContent {
    using DataPayload = JsonObjectPayload;

    // Nothing inside this object is mapped to a member, so its keys are not checked here.
    DataPayload data;

    static constexpr auto jsonFields() { return fieldList(field("data", &DataExportContent::data)); }
    bool operator==(const DataExportContent&) const = default;
};

using DataPhoneVerificationStarted = Data<PhoneVerificationStarted>;
using DataDataExport = Data<DataExport>;
using DataNullableDataExport = DataNullable<DataExport>;

} // namespace corvane::Components::Schemas
