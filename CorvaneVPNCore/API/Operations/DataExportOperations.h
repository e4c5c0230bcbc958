#pragma once

// The copy of the user's account data under "/me/export": ask for one, see how it stands, fetch it.

#include "API/Operations/PlainOperations.h"
#include "API/Schemas/PhoneSchemas.h"

namespace corvane::Operations {

// GET "/me/export"; "data" absent or null means there is no export.
using GetDataExport =
    PlainOperation<api::OperationID::getDataExport,
                   api::Output<api::JsonStatus<200, Components::Schemas::DataNullableDataExport>,
                               api::ProblemStatus<401>, api::ProblemStatus<500>>>;

// POST "/me/export", without a body; the service answers 202 with the export it started.
using RequestDataExport =
    PlainOperation<api::OperationID::requestDataExport,
                   api::Output<api::JsonStatus<202, Components::Schemas::DataDataExport>,
                               api::ProblemStatus<401>, api::ProblemStatus<500>>>;

// GET "/me/export/{}/download"; the data comes as a JSON object, not as a file.
using DownloadDataExport =
    PathOperation<api::OperationID::downloadDataExport, ExportIdPath,
                  api::Output<api::JsonStatus<200, Components::Schemas::DataExportContent>,
                              api::ProblemStatus<400>, api::ProblemStatus<401>, api::ProblemStatus<404>,
                              api::ProblemStatus<409>, api::ProblemStatus<500>>>;

} // namespace corvane::Operations

#define CORVANE_DATA_EXPORT_OPERATIONS(X)                                                                    \
    X(getDataExport, GetDataExport)                                                                          \
    X(requestDataExport, RequestDataExport) X(downloadDataExport, DownloadDataExport)
