// The copy of the account's data: asked for, it is being prepared until the next look, then ready
// to fetch as one JSON object of the account's records.

#include "Handlers/HandlerTable.h"

#include <QJsonArray>
#include <QJsonObject>

namespace corvane::development {

namespace {

using namespace Operations;
using ExportStatus = Schemas::DataExport::StatusPayload;

// An account holds at most one export, in account.dataExport, and the requests themselves drive
// it: a request creates it as preparing, the next status read turns it ready, and only then does
// the download answer. Nothing runs in the background, so a download tried before that status read
// is refused as a conflict.
template <typename T> QJsonArray jsonList(const QList<T>& items) {
    QJsonArray out;
    for (const T& item : items)
        out.append(coding::encodeJson(item));
    return out;
}

// The change is made before the reply is built, so the first read after a request already reports
// ready with its link. With no export, the reply carries the empty optional.
Reply getDataExport(AccountState& account, const Call&) {
    if (account.dataExport && account.dataExport->status == ExportStatus::preparing) {
        account.dataExport->status = ExportStatus::ready;
        account.dataExport->readyAt = account.now();
        account.dataExport->downloadUrl =
            QStringLiteral("/v1/me/export/%1/download").arg(account.dataExport->id);
    }
    return ok<GetDataExport>({account.dataExport});
}

// A ready export is replaced by a fresh one under a new id, so the old download path stops
// matching.
Reply requestDataExport(AccountState& account, const Call&) {
    // One export is prepared at a time; asking again while it is prepared answers the same one.
    if (!account.dataExport || account.dataExport->status != ExportStatus::preparing) {
        Schemas::DataExport fresh;
        fresh.id = account.newId(QStringLiteral("exp"));
        fresh.requestedAt = account.now();
        fresh.status = ExportStatus::preparing;
        account.dataExport = fresh;
    }
    return ok<RequestDataExport>({*account.dataExport});
}

Reply downloadDataExport(AccountState& account, const Call& call) {
    // The id is compared before the status, so a replaced or unknown id is not found even while
    // another export is preparing.
    if (!account.dataExport || account.dataExport->id != call.pathParameters.value(0))
        throw notFound(QStringLiteral("The export"));
    if (account.dataExport->status != ExportStatus::ready)
        throw Problem(409, QStringLiteral("conflict"), QStringLiteral("The export is still being prepared."));
    // The records are read at download time, not at readyAt, so later changes appear in the data
    // and each download carries its own exportedAt.
    QJsonObject data{{QStringLiteral("user"), coding::encodeJson(account.user)},
                     {QStringLiteral("devices"), jsonList(account.devices)},
                     {QStringLiteral("dedicatedIps"), jsonList(account.dedicatedIps)},
                     {QStringLiteral("invoices"), jsonList(account.invoices)},
                     {QStringLiteral("teams"), jsonList(account.teams)},
                     {QStringLiteral("exportedAt"), account.now().toString(Qt::ISODate)}};
    // Without a subscription the key is absent rather than null.
    if (account.subscription)
        data.insert(QStringLiteral("subscription"), coding::encodeJson(*account.subscription));
    return ok<DownloadDataExport>({{data}});
}

} // namespace

void addDataExportHandlers(HandlerTable& table) {
    table.on<GetDataExport>(getDataExport);
    table.on<RequestDataExport>(requestDataExport);
    table.on<DownloadDataExport>(downloadDataExport);
}

} // namespace corvane::development
