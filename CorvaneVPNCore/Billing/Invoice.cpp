#include "Billing/Invoice.h"

namespace corvane {

QString Invoice::pdfFileName() const {
    QString safeNumber = number;
    for (QChar& c : safeNumber)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control)
            c = QLatin1Char('-');
    // The name starts with the brand, so it never starts with a dot whatever the number holds.
    return QStringLiteral("CorvaneVPN ") + safeNumber + QStringLiteral(".pdf");
}

} // namespace corvane
