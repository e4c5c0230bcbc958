/*
 * Describes two reading calls that differ in how they answer. The list call takes an optional
 * filter and page as query parameters and decodes a JSON page; the download takes an invoice id in
 * its path and hands back a PDF body together with two response headers. Both are full structs,
 * since one needs its own Query and the other its own Path and OkHeaders.
 */
#pragma once

// The account's invoices and receipts: one page of them at a time, and one as a PDF document.

#include "API/Operations/ResponseCases.h"
#include "API/Schemas/InvoiceSchemas.h"

namespace corvane::Operations {

// GET "/invoices", filtered and paged by its query.
struct ListInvoices {
    static constexpr api::OperationID id = api::OperationID::listInvoices;
    using AcceptableContentType = api::JsonContentTypes;
    struct Input {
        struct Query {
            enum class KindPayload { receipt, companyInvoice };
            // The argument is there only for its type: argument-dependent lookup finds this friend
            // through the class that encloses the enum. The strings are the raw values and need
            // not match the enumerators, as companyInvoice stands for "company_invoice".
            friend constexpr auto enumCasesOf(KindPayload) {
                return caseTable<KindPayload>(
                    "ListInvoices.Input.Query.KindPayload",
                    {{KindPayload::receipt, "receipt"}, {KindPayload::companyInvoice, "company_invoice"}});
            }

            std::optional<qint64> page;
            std::optional<qint64> perPage;
            // Unset means no choice of kind, which is distinct from both enumerators.
            std::optional<KindPayload> kind;
            std::optional<qint64> year;

            // Written in this order, each only when set.
            static constexpr auto parameters() {
                return coding::fieldList(
                    coding::field("page", &Query::page), coding::field("perPage", &Query::perPage),
                    coding::field("kind", &Query::kind), coding::field("year", &Query::year));
            }
            friend bool operator==(const Query&, const Query&) = default;
        };
        Query query;
        api::AcceptHeaders<AcceptableContentType> headers;
        friend bool operator==(const Input&, const Input&) = default;
    };
    using Output = api::Output<api::JsonStatus<200, Components::Schemas::InvoicePage>,
                               api::ProblemStatus<400>, api::ProblemStatus<401>, api::ProblemStatus<500>>;
};

// GET "/invoices/{}.pdf"; the document is handed on as an unread stream.
struct DownloadInvoicePdf {
    static constexpr api::OperationID id = api::OperationID::downloadInvoicePdf;
    using AcceptableContentType = api::PdfContentTypes;
    struct Input {
        struct Path {
            // Only the id, without the suffix, which the template already has: "42" gives
            // "/invoices/42.pdf".
            QString invoiceId;
            friend bool operator==(const Path&, const Path&) = default;
        };
        Path path;
        api::AcceptHeaders<AcceptableContentType> headers;
        friend bool operator==(const Input&, const Input&) = default;
    };
    // Both headers are optional, so a response that lacks one can still be represented; a reader
    // must test each before using it.
    struct OkHeaders {
        std::optional<QString> contentDisposition;
        std::optional<QString> contentType;
        static constexpr auto fields() {
            return coding::fieldList(coding::field("Content-Disposition", &OkHeaders::contentDisposition),
                                     coding::field("Content-Type", &OkHeaders::contentType));
        }
        friend bool operator==(const OkHeaders&, const OkHeaders&) = default;
    };
    using Output = api::Output<api::Status<200, api::Pdf, OkHeaders>, api::ProblemStatus<400>,
                               api::ProblemStatus<401>, api::ProblemStatus<404>, api::ProblemStatus<500>>;
};

} // namespace corvane::Operations

// Client.h turns these pairs into the overrides listInvoices and downloadInvoicePdf.
#define CORVANE_INVOICE_OPERATIONS(X) X(listInvoices, ListInvoices) X(downloadInvoicePdf, DownloadInvoicePdf)
