/*
 * Tests invoices as values and the file name offered for their PDF. A helper builds one fixed paid
 * invoice in which only the number and the lines vary, so a difference between two results comes
 * from those. The status strings, the cleaned file name and the equality of invoices and invoice
 * pages are each checked on top of it.
 */
#include "Billing/Invoice.h"

#include <QTimeZone>

#include <gtest/gtest.h>

using namespace corvane;

namespace {

// The lines are taken by value and moved into the result, so callers can pass a braced list or
// leave it out for an invoice without lines.
Invoice invoice(const QString& number, QList<Invoice::Line> lines = {}) {
    const Money total{1999, QStringLiteral("USD")};
    return {QStringLiteral("inv_1"),
            number,
            QDateTime::fromSecsSinceEpoch(0, QTimeZone::utc()),
            Invoice::Status::paid,
            total,
            {0, QStringLiteral("USD")},
            QStringLiteral("card"),
            QStringLiteral("4242"),
            std::move(lines)};
}

} // namespace

TEST(Invoice, StatusRawValuesAreExact) {
    EXPECT_EQ(fromRawValue<Invoice::Status>(u"partially_refunded"), Invoice::Status::partiallyRefunded);
    EXPECT_EQ(fromRawValue<Invoice::Status>(u"refunded"), Invoice::Status::refunded);
    EXPECT_EQ(rawValue(Invoice::Status::paid), QStringLiteral("paid"));
    for (const char16_t* text : {u"Paid", u"partially-refunded", u"partiallyRefunded", u" paid", u""})
        EXPECT_EQ(fromRawValue<Invoice::Status>(text), std::nullopt)
            << QString::fromUtf16(text).toStdString();
}

TEST(Invoice, PdfFileNameStaysInTheChosenFolder) {
    // Slashes, backslashes and control characters each become one hyphen, while dots, spaces and
    // letters such as ç stay. So ../../.ssh/keys turns into ..-..-.ssh-keys, which no longer holds
    // a path separator.
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("INV-2026-0042"), QStringLiteral("CorvaneVPN INV-2026-0042.pdf")},
        {QString(), QStringLiteral("CorvaneVPN .pdf")},
        {QStringLiteral("../../.ssh/keys"), QStringLiteral("CorvaneVPN ..-..-.ssh-keys.pdf")},
        {QStringLiteral("a\\b"), QStringLiteral("CorvaneVPN a-b.pdf")},
        {QStringLiteral(".hidden"), QStringLiteral("CorvaneVPN .hidden.pdf")},
        {QStringLiteral("line\nbreak") + QChar(0), QStringLiteral("CorvaneVPN line-break-.pdf")},
        {QStringLiteral("Fa\u00e7ture 7"), QStringLiteral("CorvaneVPN Fa\u00e7ture 7.pdf")},
    };
    for (const auto& [number, name] : cases) {
        const QString fileName = invoice(number).pdfFileName();
        EXPECT_EQ(fileName, name) << fileName.toStdString();
        EXPECT_FALSE(fileName.contains(QLatin1Char('/')));
        // The fixed prefix ensures this even for the number .hidden, whose own leading dot is
        // kept.
        EXPECT_FALSE(fileName.startsWith(QLatin1Char('.')));
    }
}

TEST(Invoice, EqualityFollowsLineOrderAndPages) {
    const Invoice::Line plan{QStringLiteral("Plus plan"), 1, {1500, QStringLiteral("USD")}};
    const Invoice::Line ip{QStringLiteral("Dedicated IP"), 2, {499, QStringLiteral("USD")}};
    const Invoice a = invoice(QStringLiteral("1"), {plan, ip});
    const Invoice b = invoice(QStringLiteral("1"), {ip, plan});
    // Both hold the same two lines, so only their order can tell them apart.
    EXPECT_NE(a, b);
    EXPECT_EQ(a, invoice(QStringLiteral("1"), {plan, ip}));
    EXPECT_EQ(qHash(a), qHash(invoice(QStringLiteral("1"), {plan, ip})));
    EXPECT_NE(qHash(a), qHash(b));

    const InvoicePage last{{a}, 2, 2};
    // The invoices are unchanged; moving lastPage from 2 to 3 is enough to make it another page
    // value.
    InvoicePage notLast = last;
    notLast.lastPage = 3;
    EXPECT_NE(last, notLast);
    EXPECT_NE(qHash(last), qHash(notLast));
    EXPECT_EQ(InvoicePage({}, 1, 1), InvoicePage({}, 1, 1)); // an empty page is a value like any other
}
