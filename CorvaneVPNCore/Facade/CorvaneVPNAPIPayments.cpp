/*
 * Handles saved cards and invoices, including the download of an invoice as a PDF. Card and
 * invoice answers are turned into domain values by two local converters, which the listing lambdas
 * apply item by item. The PDF follows a longer path: its answer is awaited first and its body is
 * then collected in a second step, so client and answer must outlive both.
 */
#include "API/Operations/InvoiceOperations.h"
#include "API/Operations/PaymentMethodAndPlanOperations.h"
#include "API/Runtime/ResponseLimits.h"
#include "Facade/Conversion/ConversionRules.h"
#include "Facade/CorvaneVPNAPI.h"
#include "Facade/FacadeCall.h"

namespace corvane {

namespace Schemas = Components::Schemas;

namespace {

// Fixed page size for listInvoices, so callers choose only the page. With this size 45 invoices
// fill three pages of 20, 20 and 5.
constexpr qint64 invoicesPerPage = 20;

SavedCard toDomain(const Schemas::SavedCard& card) {
    // Filled by position, with month before year. Brand and currency become their raw values, so
    // the domain type does not depend on the schema's enums.
    return SavedCard{card.id,      rawValue(card.brand),    card.last4,    card.expMonth,
                     card.expYear, rawValue(card.currency), card.isDefault};
}

Invoice toDomain(const Schemas::Invoice& invoice) {
    // An invoice has one currency, read once and attached to the total, the VAT and each line, so
    // these amounts can't disagree on it.
    const QString currency = rawValue(invoice.currency);
    Invoice out;
    out.id = invoice.id;
    out.number = invoice.number;
    out.issuedAt = invoice.issuedAt;
    out.status = convert::enumFromSchema(invoice.status, Invoice::Status::paid);
    // Amounts stay in minor units as received, with no division or rounding: a totalMinor of 1999
    // is stored as 1999.
    out.total = Money{invoice.totalMinor, currency};
    out.vat = Money{invoice.vatMinor, currency};
    out.method = rawValue(invoice.method);
    out.cardLast4 = invoice.cardLast4;
    for (const Schemas::InvoiceLine& line : invoice.lines)
        out.lines.append(Invoice::Line{line.description, line.quantity, Money{line.amountMinor, currency}});
    return out;
}

// The whole document, read to its end while the call owns the client and the answer.
QCoro::Task<QByteArray> downloadDocument(std::shared_ptr<const Client> client,
                                         Operations::DownloadInvoicePdf::Input input) {
    QCoro::Task<Operations::DownloadInvoicePdf::Output> sending =
        perform<Operations::DownloadInvoicePdf>(*client, std::move(input));
    const Operations::DownloadInvoicePdf::Output output = co_await std::move(sending);
    // The document is held whole in memory; its cap bounds that.
    QCoro::Task<QByteArray> reading =
        output.ok().body.pdf.collect(api::maxResponseBytes(Operations::DownloadInvoicePdf::id));
    // The body is awaited apart from the answer, so a download can still fail here after ok() has
    // succeeded, and no partial document is returned then.
    co_return co_await std::move(reading);
}

} // namespace

QCoro::Task<QList<SavedCard>> CorvaneVPNAPI::listPaymentMethods() const {
    return call<Operations::ListPaymentMethods>(
        m_client, {}, [](const Operations::ListPaymentMethods::Output& output) -> QList<SavedCard> {
            QList<SavedCard> cards;
            for (const Schemas::SavedCard& card : output.ok().body.json.data)
                cards.append(toDomain(card));
            return cards;
        });
}

QCoro::Task<> CorvaneVPNAPI::removePaymentMethod(QString paymentMethodId) const {
    Operations::RemovePaymentMethod::Input input;
    input.path.paymentMethodId = std::move(paymentMethodId);
    return sendForNoContent<Operations::RemovePaymentMethod>(*m_client, std::move(input));
}

QCoro::Task<> CorvaneVPNAPI::setDefaultPaymentMethod(QString paymentMethodId) const {
    Operations::SetDefaultPaymentMethod::Input input;
    input.path.paymentMethodId = std::move(paymentMethodId);
    // The lambda returns nothing and drops the body, so success shows just as the task finishing.
    // Call listPaymentMethods again to see which card is now the default.
    return call<Operations::SetDefaultPaymentMethod>(
        m_client, std::move(input),
        [](const Operations::SetDefaultPaymentMethod::Output& output) { output.ok(); });
}

QCoro::Task<InvoicePage> CorvaneVPNAPI::listInvoices(qint64 page) const {
    Operations::ListInvoices::Input input;
    input.query.page = page;
    input.query.perPage = invoicesPerPage;
    return call<Operations::ListInvoices>(
        m_client, std::move(input), [](const Operations::ListInvoices::Output& output) -> InvoicePage {
            const Schemas::InvoicePage& received = output.ok().body.json;
            // The list starts empty and the paging numbers come from the answer; lastPage tells
            // the caller where to stop asking.
            InvoicePage result{{}, received.meta.page, received.meta.lastPage};
            for (const Schemas::Invoice& invoice : received.data)
                result.invoices.append(toDomain(invoice));
            return result;
        });
}

QCoro::Task<QByteArray> CorvaneVPNAPI::downloadInvoicePdf(QString invoiceId) const {
    Operations::DownloadInvoicePdf::Input input;
    input.path.invoiceId = std::move(invoiceId);
    // Hands over the shared pointer itself, not the client it points to, so the download keeps the
    // client alive until the last byte is read.
    return downloadDocument(m_client, std::move(input));
}

} // namespace corvane
