#pragma once

// A receipt as a one-page PDF document: small, but one that any reader opens.

#include <QByteArray>
#include <QStringList>

namespace corvane::development {

// One line of text per entry, top to bottom; characters outside Latin-1 print as "?".
QByteArray receiptPdf(const QStringList& lines);

} // namespace corvane::development
