/*
 * Takes what names a person out of a crash event: folders, the home path and the login name. One
 * text function does the cutting; the JSON helpers apply it to keys and strings at any depth, and
 * the event function applies it to the plain fields. Backtrace lines go through a step of their
 * own first, since they mix a module path with a symbol and an address.
 */
#include "CrashReporter/CrashScrub.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>

#include <pwd.h>
#include <unistd.h>

namespace corvane::platform::crash {

namespace {

// Still counts as the start of a path below: "/home/sam/x.log" becomes "~/x.log", then "x.log".
// The bare home folder stays as "~".
const QString kHome = QStringLiteral("~");
const QString kUser = QStringLiteral("<user>");

// A path that ends in a slash gives an empty name.
QString fileNameOf(const QString& path) {
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? path : path.mid(slash + 1);
}

QJsonValue scrubbed(const QJsonValue& value, const PersonalNames& names);

// Keys are scrubbed too, so "/a/x" and "/b/x" both become "x" and the later entry replaces the
// earlier one.
QJsonObject scrubbed(const QJsonObject& object, const PersonalNames& names) {
    QJsonObject out;
    for (auto it = object.begin(); it != object.end(); ++it)
        out.insert(withoutPersonalPaths(it.key(), names), scrubbed(it.value(), names));
    return out;
}

QJsonArray scrubbed(const QJsonArray& array, const PersonalNames& names) {
    QJsonArray out;
    for (const QJsonValue& value : array)
        out.append(scrubbed(value, names));
    return out;
}

QJsonValue scrubbed(const QJsonValue& value, const PersonalNames& names) {
    if (value.isString())
        return withoutPersonalPaths(value.toString(), names);
    if (value.isObject())
        return scrubbed(value.toObject(), names);
    if (value.isArray())
        return scrubbed(value.toArray(), names);
    return value;
}

} // namespace

PersonalNames PersonalNames::current() {
    PersonalNames names{QDir::homePath(), qEnvironmentVariable("USER")};
    // The entry lies in storage that a later lookup may overwrite, so the name is copied at once.
    if (const passwd* entry = ::getpwuid(::getuid())) {
        if (names.user.isEmpty())
            names.user = QString::fromLocal8Bit(entry->pw_name);
    }
    return names;
}

QString backtraceFrame(const QString& line) {
    // "module(symbol+offset) [address]": the module ends where the symbol's brackets open, the last
    // ones before the address (a folder's name may hold brackets; a mangled symbol never does).
    const qsizetype address = line.lastIndexOf(QLatin1Char('['));
    const QString head = (address < 0 ? line : line.left(address)).trimmed();
    qsizetype end = address < 0 ? line.size() : address;
    if (head.endsWith(QLatin1Char(')'))) {
        if (const qsizetype open = head.lastIndexOf(QLatin1Char('(')); open >= 0)
            end = open;
    }
    QString rest = line.mid(end);
    const qsizetype at = rest.indexOf(QLatin1Char('['));
    if (at > 0 && rest[at - 1] != QLatin1Char(' '))
        rest.insert(at, QLatin1Char(' '));
    return fileNameOf(line.left(end).trimmed()) + rest;
}

QString withoutPersonalPaths(const QString& text, const PersonalNames& names) {
    QString out = text;
    // Must come before the path cut, which stops at blanks: with the home "/home/a b", the text
    // "/home/a b/x" would otherwise end as "a b/x". The size check keeps an empty home or "/" from
    // matching all over the text.
    if (names.home.size() > 1)
        out.replace(names.home, kHome);
    // A path runs from a slash (or "~/", "./") to the next blank, quote or bracket.
    static const QRegularExpression path(QStringLiteral(R"((?<![\w.~-])(?:~|\.{1,2})?/[^\s"'()\[\]<>]*)"));
    QString cut;
    qsizetype from = 0;
    for (auto it = path.globalMatch(out); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        cut += out.mid(from, match.capturedStart() - from);
        cut += fileNameOf(match.captured());
        from = match.capturedEnd();
    }
    cut += out.mid(from);
    // A login name of one letter would match too much; any longer one goes wherever it stands.
    if (names.user.size() > 1) {
        // An underscore counts as a border here, unlike with \b: for the login name "sam",
        // "sam_key" becomes "<user>_key" and "sample" stays.
        const QRegularExpression word(
            QStringLiteral("(?<![A-Za-z0-9])%1(?![A-Za-z0-9])").arg(QRegularExpression::escape(names.user)),
            QRegularExpression::CaseInsensitiveOption);
        cut.replace(word, kUser);
    }
    return cut;
}

CrashEvent withoutPersonalDetails(CrashEvent event, const PersonalNames& names) {
    // The module is cut first because a folder with a blank, as in "/opt/My App/mod(f+0x1)", would
    // get past the path pattern in part.
    for (QString& frame : event.frames)
        frame = withoutPersonalPaths(backtraceFrame(frame), names);
    for (QString* text : {&event.release, &event.environment, &event.level, &event.signalName})
        *text = withoutPersonalPaths(*text, names);
    event.contexts = scrubbed(event.contexts, names);
    if (event.user)
        event.user = scrubbed(*event.user, names);
    if (event.request)
        event.request = scrubbed(*event.request, names);
    if (event.serverName)
        event.serverName = withoutPersonalPaths(*event.serverName, names);
    event.breadcrumbs = scrubbed(event.breadcrumbs, names);
    return event;
}

} // namespace corvane::platform::crash
