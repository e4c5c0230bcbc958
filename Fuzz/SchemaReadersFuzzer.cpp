// Every schema reader is total: any bytes end in a value or a DecodingError, never in a crash,
// another exception or unbounded work (libFuzzer's time-out catches the last). A value that
// reads is also written and read back, and must come back equal and hash alike.

#include "API/Schemas/AccessSchemas.h"
#include "API/Schemas/CheckoutSchemas.h"
#include "API/Schemas/DedicatedIpSchemas.h"
#include "API/Schemas/DeviceSchemas.h"
#include "API/Schemas/InvoiceSchemas.h"
#include "API/Schemas/LocationSchemas.h"
#include "API/Schemas/NotificationSchemas.h"
#include "API/Schemas/PhoneSchemas.h"
#include "API/Schemas/PlanSchemas.h"
#include "API/Schemas/Problem.h"
#include "API/Schemas/ReferralSchemas.h"
#include "API/Schemas/SessionSchemas.h"
#include "API/Schemas/SignInPayloads.h"
#include "API/Schemas/StatusSchemas.h"
#include "API/Schemas/SubscriptionSchemas.h"
#include "API/Schemas/TeamBillingSchemas.h"
#include "API/Schemas/TeamSchemas.h"
#include "API/Schemas/ThreatSchemas.h"
#include "API/Schemas/TwoFactorSchemas.h"
#include "API/Schemas/UserSchemas.h"

#include <cstdio>
#include <cstdlib>

using namespace corvane::coding;
using namespace corvane::Components::Schemas;

namespace {

// Aborting is how a broken promise reaches libFuzzer, which reports it as a crash and keeps the
// input. The detail is printed as a C string, so it must end in a zero byte: callers pass arrays
// built here, not the raw input.
[[noreturn]] void fault(const char* schema, const char* what, const QByteArray& detail = {}) {
    std::fprintf(stderr, "%s: %s %s\n", schema, what, detail.constData());
    std::abort();
}

// Takes one schema through bytes, value, JSON and value again, then once more through a second
// layout. Both results are compared with the first value rather than with the input bytes, since
// the input may differ in spacing or key order and still mean the same. T needs a default
// constructor, == and a hash.
template <typename T> void read(const char* schema, const QByteArray& bytes) {
    T value;
    try {
        value = decodeJsonBytes<T>(bytes);
    } catch (const DecodingError&) {
        // Refusing the input is a permitted end, so the next schema gets its turn. Only
        // DecodingError is caught: another exception leaves the harness and libFuzzer reports it.
        return;
    }
    const QByteArray written = encodeJsonBytes(value);
    T again;
    // The same exception that was harmless above is a failure here, because these bytes came from
    // the encoder and not from outside.
    try {
        again = decodeJsonBytes<T>(written);
    } catch (const DecodingError& e) {
        fault(schema, "does not read what it wrote:", written + " / " + e.what());
    }
    if (!(again == value))
        fault(schema, "changed in a round trip:", written);
    // The two values are known to be equal by now, so differing hashes would break the rule hashed
    // containers rest on: an equal key could be missed on lookup.
    if (hashValue(again) != hashValue(value))
        fault(schema, "hashes differently after a round trip:", written);
    // Same value, other spelling: with escaped slashes the text a/b is written as a\/b, which JSON
    // reads as a/b again, and pretty printing adds white space between tokens. Neither may alter
    // what is read.
    const QByteArray wire =
        encodeJsonBytes(value, {}, JsonLayout{.prettyPrinted = true, .escapedSlashes = true});
    // No handler surrounds this decode, so a DecodingError also stops the run, though without the
    // schema's name in the message.
    if (!(decodeJsonBytes<T>(wire) == value))
        fault(schema, "changed through the wire layout:", wire);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Wraps libFuzzer's buffer without copying it, so the array is valid only during this call and
    // has no zero byte after its end. A reader that runs past the size touches memory outside the
    // input, which a sanitizer can catch.
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    // Each schema gets the whole input, whatever the others made of it, so one input can exercise
    // several readers. The text beside each type serves only to name it in a failure message, and
    // has to be kept in step by hand.
    read<DataUser>("DataUser", bytes);
    read<UpdateUserPayload>("UpdateUserPayload", bytes);
    read<DataSession>("DataSession", bytes);
    read<DataVerifyOtpResult>("DataVerifyOtpResult", bytes);
    read<DataMfaVerifyResult>("DataMfaVerifyResult", bytes);
    read<DataWebHandoff>("DataWebHandoff", bytes);
    read<VerifyOtpPayload>("VerifyOtpPayload", bytes);
    read<AppleSignInPayload>("AppleSignInPayload", bytes);
    read<DataMfaOverview>("DataMfaOverview", bytes);
    read<MfaVerifyPayload>("MfaVerifyPayload", bytes);
    read<DataOptions>("DataOptions", bytes);
    read<DataListLocation>("DataListLocation", bytes);
    read<DataDeviceConfig>("DataDeviceConfig", bytes);
    read<DataDeviceList>("DataDeviceList", bytes);
    read<DataExitIp>("DataExitIp", bytes);
    read<UpdateDevicePayload>("UpdateDevicePayload", bytes);
    read<LeaseDedicatedIpPayload>("LeaseDedicatedIpPayload", bytes);
    read<DataListPlan>("DataListPlan", bytes);
    read<DataListAddonPrice>("DataListAddonPrice", bytes);
    read<CreateCheckoutPayload>("CreateCheckoutPayload", bytes);
    read<InvoicePage>("InvoicePage", bytes);
    read<PageInboxNotification>("PageInboxNotification", bytes);
    read<DataPushInstallationList>("DataPushInstallationList", bytes);
    read<AccessDedicatedIps>("AccessDedicatedIps", bytes);
    read<InviteMemberPayload>("InviteMemberPayload", bytes);
    read<DataReferral>("DataReferral", bytes);
    read<DataNullable<User>>("DataNullable<User>", bytes);
    read<DataIDResult>("DataIDResult", bytes);
    read<Problem>("Problem", bytes);
    read<DataListBrowserSession>("DataListBrowserSession", bytes);
    read<DataEnrolmentResult>("DataEnrolmentResult", bytes);
    read<DataDevicePlacement>("DataDevicePlacement", bytes);
    read<DataAccess>("DataAccess", bytes);
    read<DataNullableDataExport>("DataNullableDataExport", bytes);
    read<DataExportContent>("DataExportContent", bytes);
    read<DataListDedicatedIp>("DataListDedicatedIp", bytes);
    read<RegisterPushTokenPayload>("RegisterPushTokenPayload", bytes);
    read<DataCheckout>("DataCheckout", bytes);
    read<DataNullableSubscription>("DataNullableSubscription", bytes);
    read<DataListSavedCard>("DataListSavedCard", bytes);
    read<DataChangePlanPreview>("DataChangePlanPreview", bytes);
    read<DataServiceStatus>("DataServiceStatus", bytes);
    read<DataListTeam>("DataListTeam", bytes);
    read<DataListTeamMember>("DataListTeamMember", bytes);
    read<DataListTeamInvitation>("DataListTeamInvitation", bytes);
    read<DataTeamsBilling>("DataTeamsBilling", bytes);
    read<UpdateTeamPayload>("UpdateTeamPayload", bytes);
    read<DataThreatCheck>("DataThreatCheck", bytes);
    read<ThreatReportPayload>("ThreatReportPayload", bytes);
    // Zero lets libFuzzer add the input to its corpus, even when no schema accepted it.
    return 0;
}
