/*
 * Builds a one-page PDF in memory from lines of text. The page's content is written first because
 * its length goes into an object, then the objects are joined while their byte offsets are noted,
 * and the cross-reference table and trailer are made from those offsets.
 */
#include "ReceiptDocument.h"

#include <QList>

namespace corvane::development {

namespace {

// A PDF string literal's text: the delimiters and the escape character escaped.
QByteArray pdfText(const QString& line) {
    QByteArray out;
    for (const QChar c : line) {
        // Characters beyond Latin-1 become a question mark, so each character is one byte before
        // escaping.
        const char latin = c.unicode() < 256 ? char(c.unicode()) : '?';
        if (latin == '(' || latin == ')' || latin == '\\')
            out.append('\\');
        out.append(latin);
    }
    return out;
}

} // namespace

QByteArray receiptPdf(const QStringList& lines) {
    QByteArray content = "BT /F1 12 Tf 72 770 Td 18 TL\n";
    for (const QString& line : lines)
        content += '(' + pdfText(line) + ") Tj T*\n";
    content += "ET\n";

    // An object's number is its position plus one, and the references inside rely on it: the page
    // names 4 for the font and 5 for the content. Reordering the list would break them.
    const QList<QByteArray> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << /Font << /F1 4 0 R >> >> "
        "/Contents 5 0 R >>",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
        "<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content + "endstream",
    };
    QByteArray pdf = "%PDF-1.4\n";
    QList<qsizetype> offsets;
    for (qsizetype i = 0; i < objects.size(); ++i) {
        // Noted before the object is appended, so it is the offset of the object's first byte.
        offsets.append(pdf.size());
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    // Every cross-reference entry is exactly 20 bytes.
    const qsizetype xref = pdf.size();
    pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (const qsizetype offset : offsets)
        pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    // The size is 6 for the five objects, since the free entry 0 counts as well.
    pdf += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
           QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

} // namespace corvane::development
