#pragma once

#include "Billing/Money.h"
#include "Support/ValueHash.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace corvane {

// A receipt of one payment. Identified by `id`, which also fetches its PDF. Every amount carries
// the invoice's currency.
struct Invoice {
    enum class Status { paid, refunded, partiallyRefunded };

    struct Line {
        QString description;
        qint64 quantity = 1;
        Money amount;

        bool operator==(const Line&) const = default;
    };

    QString id;
    QString number; // printed on the document
    QDateTime issuedAt;
    Status status = Status::paid;
    Money total;
    Money vat;      // contained in total
    QString method; // "card", "transfer", "ussd", "app_store" or "google_play"
    std::optional<QString> cardLast4;
    QList<Line> lines; // in the service's order

    // The name proposed when saving the PDF: "CorvaneVPN " + number + ".pdf". The number comes
    // from the service, so anything in it that would leave the chosen folder or hide the file (a
    // path separator, a control character) becomes "-".
    QString pdfFileName() const;

    bool operator==(const Invoice&) const = default;
};

// One page of receipts, counted from 1.
struct InvoicePage {
    QList<Invoice> invoices; // in the service's order
    qint64 page = 1;
    qint64 lastPage = 1;

    bool operator==(const InvoicePage&) const = default;
};

template <>
inline constexpr auto enumCases<Invoice::Status> = std::to_array<EnumCase<Invoice::Status>>({
    {Invoice::Status::paid, "paid"},
    {Invoice::Status::refunded, "refunded"},
    {Invoice::Status::partiallyRefunded, "partially_refunded"},
});
template <> inline constexpr std::string_view enumName<Invoice::Status> = "Invoice.Status";

inline size_t qHash(const Invoice::Line& l, size_t seed = 0) {
    return hashFields(seed, l.description, l.quantity, l.amount);
}
inline size_t qHash(const Invoice& i, size_t seed = 0) {
    return hashFields(seed, i.id, i.number, i.issuedAt, i.status, i.total, i.vat, i.method, i.cardLast4,
                      i.lines);
}
inline size_t qHash(const InvoicePage& p, size_t seed = 0) {
    return hashFields(seed, p.invoices, p.page, p.lastPage);
}

} // namespace corvane
