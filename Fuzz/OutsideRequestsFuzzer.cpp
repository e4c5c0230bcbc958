// What other programs hand the application: a widget's request from the app group and the
// protection links of the "corvanevpn" scheme. Any bytes end in a request or nothing, any text in
// a link or nothing; nothing crashes, throws or reads a request back differently.

#include "Protection/ProtectionLink.h"
#include "Status/ConnectTargetID.h"
#include "WidgetRequest.h"

#include "Coding/Json.h"

#include <QByteArray>
#include <QString>

#include <cstdio>
#include <cstdlib>

using namespace corvane;

namespace {

[[noreturn]] void fault(const char* what, const QByteArray& detail) {
    std::fprintf(stderr, "%s %s\n", what, detail.constData());
    std::abort();
}

void readRequest(const QByteArray& bytes) {
    std::optional<WidgetRequest> request;
    try {
        request = coding::decodeJsonBytes<WidgetRequest>(bytes, coding::platformDefaultCoding);
    } catch (const coding::DecodingError&) {
        return; // refused: the inbox drops it, as it drops nothing else
    }
    const QByteArray again = coding::encodeJsonBytes(*request, coding::platformDefaultCoding);
    if (coding::decodeJsonBytes<WidgetRequest>(again, coding::platformDefaultCoding) != *request)
        fault("a request read back differently:", bytes);
    if (const std::optional<QString>& place = request->placeID())
        if (const std::optional<ConnectTarget> target = ConnectTargetID::target(*place);
            target && ConnectTargetID::target(ConnectTargetID::id(*target)) != target)
            fault("a place identifier read back differently:", bytes);
}

void readLink(const QByteArray& bytes) {
    const std::optional<ProtectionLink> link = ProtectionLink::parse(QString::fromUtf8(bytes));
    if (const ProtectionLink::Pause* pause = link ? link->asPause() : nullptr;
        pause && (pause->minutes < 1 || pause->minutes > 60))
        fault("a pause outside 1 to 60 minutes:", bytes);
    if (const ProtectionLink::Report* report = link ? link->asReport() : nullptr;
        report && report->domain.isEmpty())
        fault("a report without a domain:", bytes);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    readRequest(bytes);
    readLink(bytes);
    return 0;
}
