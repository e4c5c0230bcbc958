/*
 * Turns status codes and message heads into short texts for people to read. The request and
 * response overloads of describe both end in the one for header fields, so credential values are
 * blanked in a single place. The status phrases come from a constant table, and nothing here keeps
 * any state.
 */
#include "HTTP/Message.h"

#include <QStringList>

namespace corvane::platform::http {

namespace {

// The text points at a string literal, so an entry owns nothing and the table can be built at
// compile time.
struct Phrase {
    int status;
    const char* text;
};

// The reason phrases of the HTTP status code registry, so that a status without a problem body
// still gets a title.
constexpr Phrase phrases[] = {
    {100, "Continue"},
    {101, "Switching Protocols"},
    {102, "Processing"},
    {103, "Early Hints"},
    {200, "OK"},
    {201, "Created"},
    {202, "Accepted"},
    {203, "Non-Authoritative Information"},
    {204, "No Content"},
    {205, "Reset Content"},
    {206, "Partial Content"},
    {207, "Multi-Status"},
    {208, "Already Reported"},
    {226, "IM Used"},
    {300, "Multiple Choices"},
    {301, "Moved Permanently"},
    {302, "Found"},
    {303, "See Other"},
    {304, "Not Modified"},
    {305, "Use Proxy"},
    {307, "Temporary Redirect"},
    {308, "Permanent Redirect"},
    {400, "Bad Request"},
    {401, "Unauthorized"},
    {402, "Payment Required"},
    {403, "Forbidden"},
    {404, "Not Found"},
    {405, "Method Not Allowed"},
    {406, "Not Acceptable"},
    {407, "Proxy Authentication Required"},
    {408, "Request Timeout"},
    {409, "Conflict"},
    {410, "Gone"},
    {411, "Length Required"},
    {412, "Precondition Failed"},
    {413, "Content Too Large"},
    {414, "URI Too Long"},
    {415, "Unsupported Media Type"},
    {416, "Range Not Satisfiable"},
    {417, "Expectation Failed"},
    {418, "I'm a teapot"},
    {421, "Misdirected Request"},
    {422, "Unprocessable Content"},
    {423, "Locked"},
    {424, "Failed Dependency"},
    {425, "Too Early"},
    {426, "Upgrade Required"},
    {428, "Precondition Required"},
    {429, "Too Many Requests"},
    {431, "Request Header Fields Too Large"},
    {451, "Unavailable For Legal Reasons"},
    {500, "Internal Server Error"},
    {501, "Not Implemented"},
    {502, "Bad Gateway"},
    {503, "Service Unavailable"},
    {504, "Gateway Timeout"},
    {505, "HTTP Version Not Supported"},
    {506, "Variant Also Negotiates"},
    {507, "Insufficient Storage"},
    {508, "Loop Detected"},
    {510, "Not Extended"},
    {511, "Network Authentication Required"},
};

} // namespace

// Scans the table from the top, which needs no sorting, so a new code can go anywhere. A code that
// isn't listed, such as 306, gives a null string.
QString reasonPhrase(int status) {
    for (const Phrase& phrase : phrases)
        if (phrase.status == status)
            return QString::fromLatin1(phrase.text);
    return {};
}

namespace {

// Compares the whole name without regard to case, so "cookie" matches as well as "Cookie". The
// value of a field that isn't listed is written out in full, so a new field that carries a secret
// has to be added here.
bool isCredential(QStringView name) {
    for (const char* credential : {"Authorization", "Proxy-Authorization", "Cookie", "Set-Cookie"})
        if (name.compare(QLatin1String(credential), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

// The name of a credential field stays visible and only its value is replaced. Fields A: 1 and B:
// 2 give "[A: 1; B: 2]", and an empty list gives "[]".
QString describe(const HeaderFields& fields) {
    QStringList parts;
    for (const HeaderField& field : fields.fields())
        parts.append(field.name + QStringLiteral(": ") +
                     (isCredential(field.name) ? QStringLiteral("<redacted>") : field.value));
    return QLatin1Char('[') + parts.join(QStringLiteral("; ")) + QLatin1Char(']');
}

QString describe(const Request& request) {
    QString target;
    // Either part alone brings in the "://", with the absent one left empty. A request with
    // neither shows just its path, as in "GET /me?x=1 []".
    if (request.scheme || request.authority)
        target = request.scheme.value_or(QString()) + QStringLiteral("://") +
                 request.authority.value_or(QString());
    target += request.path;
    return QString::fromLatin1(request.method) + QLatin1Char(' ') + target + QLatin1Char(' ') +
           describe(request.headerFields);
}

// A 502 without fields gives "502 []"; the reason phrase isn't part of the text.
QString describe(const Response& response) {
    return QString::number(response.status) + QLatin1Char(' ') + describe(response.headerFields);
}

} // namespace corvane::platform::http
