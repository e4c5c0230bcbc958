#pragma once

#include "API/Operations/OperationTable.h"

#include <QtGlobal>

namespace corvane::api {

// How much of an answer is read into memory. The service's records and lists are small; a
// document (an invoice PDF, the account's data export) has a cap of its own. A longer body fails
// the call with the runtime's body-too-long error.
inline constexpr qint64 maxAnswerBytes = 4 * 1024 * 1024;
inline constexpr qint64 maxDocumentBytes = 20 * 1024 * 1024;

constexpr qint64 maxResponseBytes(OperationID id) {
    switch (id) {
    case OperationID::downloadInvoicePdf:
    case OperationID::downloadDataExport:
        return maxDocumentBytes;
    default:
        return maxAnswerBytes;
    }
}

} // namespace corvane::api
