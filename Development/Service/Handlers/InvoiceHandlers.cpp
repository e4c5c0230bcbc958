// A receipt's document, made from the receipt itself.

#include "Handlers/HandlerTable.h"

#include "ReceiptDocument.h"

#include <QLocale>

namespace corvane::development {

namespace {

using namespace Operations;

// Finds a receipt among the account's invoices and turns it into lines of text, which receiptPdf
// makes into the document sent as a download. Amounts are held in minor units and divided by 100,
// so 1299 in "usd" prints as "USD 12.99"; the C locale keeps the decimal point the same on every
// machine.
QString money(qint64 minor, const QString& currency) {
    return currency.toUpper() + QLatin1Char(' ') + QLocale::c().toString(double(minor) / 100.0, 'f', 2);
}

Reply downloadInvoicePdf(AccountState& account, const Call& call) {
    const auto invoice =
        std::find_if(account.invoices.cbegin(), account.invoices.cend(),
                     [&](const Schemas::Invoice& i) { return i.id == call.pathParameters.value(0); });
    if (invoice == account.invoices.cend())
        throw notFound(QStringLiteral("The receipt"));
    const QString currency = rawValue(invoice->currency);
    // The empty string at the end leaves a blank line before the amounts.
    QStringList lines{QStringLiteral("CorvaneVPN receipt ") + invoice->number,
                      QStringLiteral("Issued ") + invoice->issuedAt.date().toString(Qt::ISODate),
                      QStringLiteral("Billed to ") + account.user.name, QString()};
    for (const Schemas::InvoiceLine& line : invoice->lines)
        lines.append(line.description + QStringLiteral(": ") + money(line.amountMinor, currency));
    lines.append(QStringLiteral("Total: ") + money(invoice->totalMinor, currency));
    // The reply is assembled by hand because its body is a PDF rather than an operation's JSON.
    Reply reply{200, "application/pdf", receiptPdf(lines), {}};
    // The attachment header makes browsers save the file, named after the receipt number.
    reply.headers.append(
        {"Content-Disposition", "attachment; filename=\"" + invoice->number.toLatin1() + ".pdf\""});
    return reply;
}

} // namespace

void addInvoiceHandlers(HandlerTable& table) {
    table.on<DownloadInvoicePdf>(downloadInvoicePdf);
}

} // namespace corvane::development
