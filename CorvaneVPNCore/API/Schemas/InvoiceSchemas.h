/*
 * Declares plain structs for invoices and ties each member to a JSON key through a constexpr
 * jsonFields(). The structs nest by value: InvoicePage holds a list of Invoice and one
 * InvoiceListMeta, and an Invoice holds two InvoiceParty values and a list of InvoiceLine, so the
 * inner types have to come first. Each enum brings a friend enumCasesOf() that supplies the table
 * of its cases. A member left out of jsonFields() would still count in operator== but have no key
 * tied to it.
 */
#pragma once

// Receipts and company invoices, one page of the invoice list at a time (a page is its own
// schema with "data" and "meta", not an envelope).

#include "API/Schemas/Envelopes.h"

namespace corvane::Components::Schemas {

struct InvoiceParty {
    // An empty optional differs from one that holds an empty text, and operator== tells the two
    // apart. The plain texts email and name have no such absent state.
    std::optional<QString> address;
    std::optional<QString> companyName;
    QString email;
    QString name;
    std::optional<QString> taxId;

    static constexpr auto jsonFields() {
        using S = InvoiceParty;
        return fieldList(field("address", &S::address), field("companyName", &S::companyName),
                         field("email", &S::email), field("name", &S::name), field("taxId", &S::taxId));
    }
    bool operator==(const InvoiceParty&) const = default;
};

struct InvoiceLine {
    // Nothing here relates the three numbers to each other: a quantity of 3 at a unitAmountMinor
    // of 500 with an amountMinor of 1400 is held as it stands.
    qint64 amountMinor = 0;
    QString description;
    qint64 quantity = 0;
    qint64 unitAmountMinor = 0;

    static constexpr auto jsonFields() {
        using S = InvoiceLine;
        return fieldList(field("amountMinor", &S::amountMinor), field("description", &S::description),
                         field("quantity", &S::quantity), field("unitAmountMinor", &S::unitAmountMinor));
    }
    bool operator==(const InvoiceLine&) const = default;
};

struct Invoice {
    enum class CurrencyPayload { ngn, usd, gbp, eur, ghs, kes, zar };
    // The parameter only selects the overload: argument-dependent lookup finds this friend through
    // Invoice, the class that encloses the enum. The case table comes from the shared
    // currencyCases(), so no enumerator is named here.
    friend constexpr auto enumCasesOf(CurrencyPayload) {
        return currencyCases<CurrencyPayload>("Invoice.CurrencyPayload");
    }
    enum class GatewayPayload { paystack, juicyway, blusalt };
    friend constexpr auto enumCasesOf(GatewayPayload) {
        using enum GatewayPayload;
        return caseTable<GatewayPayload>(
            "Invoice.GatewayPayload", {{paystack, "paystack"}, {juicyway, "juicyway"}, {blusalt, "blusalt"}});
    }
    enum class KindPayload { receipt, companyInvoice };
    friend constexpr auto enumCasesOf(KindPayload) {
        using enum KindPayload;
        // The text is not always the enumerator's name: companyInvoice pairs with
        // "company_invoice".
        return caseTable<KindPayload>("Invoice.KindPayload",
                                      {{receipt, "receipt"}, {companyInvoice, "company_invoice"}});
    }
    enum class MethodPayload { card, transfer, ussd, appStore, googlePlay };
    friend constexpr auto enumCasesOf(MethodPayload) {
        using enum MethodPayload;
        return caseTable<MethodPayload>("Invoice.MethodPayload", {{card, "card"},
                                                                  {transfer, "transfer"},
                                                                  {ussd, "ussd"},
                                                                  {appStore, "app_store"},
                                                                  {googlePlay, "google_play"}});
    }
    enum class StatusPayload { paid, refunded, partiallyRefunded };
    friend constexpr auto enumCasesOf(StatusPayload) {
        using enum StatusPayload;
        return caseTable<StatusPayload>(
            "Invoice.StatusPayload",
            {{paid, "paid"}, {refunded, "refunded"}, {partiallyRefunded, "partially_refunded"}});
    }

    InvoiceParty billedTo;
    std::optional<QString> cardLast4;
    // Empty braces give an enum its first case, so a fresh Invoice already reads ngn, paystack,
    // receipt, card and paid. None of these can be taken as "not set".
    CurrencyPayload currency{};
    GatewayPayload gateway{};
    QString id;
    // QDateTime compares moments, so in operator== 10:00 UTC equals 11:00 at an offset of +01:00.
    QDateTime issuedAt;
    KindPayload kind{};
    QList<InvoiceLine> lines;
    MethodPayload method{};
    qint64 netMinor = 0;
    QString number;
    QString paymentReference;
    // Each end of the period is optional on its own, so test both before use; dereferencing an
    // empty optional is undefined behaviour.
    std::optional<QDateTime> periodEnd;
    std::optional<QDateTime> periodStart;
    InvoiceParty seller;
    StatusPayload status{};
    qint64 totalMinor = 0;
    qint64 vatMinor = 0;
    qint64 vatRateBp = 0;

    static constexpr auto jsonFields() {
        using S = Invoice;
        return fieldList(field("billedTo", &S::billedTo), field("cardLast4", &S::cardLast4),
                         field("currency", &S::currency), field("gateway", &S::gateway), field("id", &S::id),
                         field("issuedAt", &S::issuedAt), field("kind", &S::kind), field("lines", &S::lines),
                         field("method", &S::method), field("netMinor", &S::netMinor),
                         field("number", &S::number), field("paymentReference", &S::paymentReference),
                         field("periodEnd", &S::periodEnd), field("periodStart", &S::periodStart),
                         field("seller", &S::seller), field("status", &S::status),
                         field("totalMinor", &S::totalMinor), field("vatMinor", &S::vatMinor),
                         field("vatRateBp", &S::vatRateBp));
    }
    bool operator==(const Invoice&) const = default;
};

struct InvoiceListMeta {
    qint64 lastPage = 0;
    qint64 page = 0;
    qint64 perPage = 0;
    qint64 total = 0;
    QList<qint64> years;

    static constexpr auto jsonFields() {
        using S = InvoiceListMeta;
        return fieldList(field("lastPage", &S::lastPage), field("page", &S::page),
                         field("perPage", &S::perPage), field("total", &S::total), field("years", &S::years));
    }
    bool operator==(const InvoiceListMeta&) const = default;
};

struct InvoicePage {
    // Order counts in operator==: two pages with the same invoices in a different order are
    // unequal.
    QList<Invoice> data;
    InvoiceListMeta meta;

    static constexpr auto jsonFields() {
        return fieldList(field("data", &InvoicePage::data), field("meta", &InvoicePage::meta));
    }
    bool operator==(const InvoicePage&) const = default;
};

} // namespace corvane::Components::Schemas
