/*
 * Turns a format and its tagged values into a Qt message under a named category. A Logger looks
 * its category up once, in a registry shared by the process. The level methods go through write(),
 * which checks the level, has compose() fill in the values and hands the text to QMessageLogger.
 * Privacy is settled in rendered(), before that hand-over, so message handlers get a mark in place
 * of a private text.
 */
#include "Log/Logger.h"

#include <QHash>
#include <QMutex>

#include <memory>

namespace corvane::platform {

namespace {

// QLoggingCategory keeps a pointer to its name, so names and categories live for the process.
struct CategoryRegistry {
    QMutex mutex;
    QHash<QByteArray, std::shared_ptr<QByteArray>> names;
    QHash<QByteArray, std::shared_ptr<QLoggingCategory>> categories;

    // One lock covers the search and the insertion, so threads asking for the same name get the
    // same category.
    const QLoggingCategory* category(const QByteArray& name) {
        QMutexLocker lock(&mutex);
        if (auto it = categories.constFind(name); it != categories.constEnd())
            return it->get();
        auto stored = std::make_shared<QByteArray>(name);
        auto category = std::make_shared<QLoggingCategory>(stored->constData());
        names.insert(name, stored);
        categories.insert(name, category);
        return category.get();
    }
};

// Never destroyed: a writer thread may still make a logger while the process's statics go away.
CategoryRegistry& registry() {
    static auto* instance = new CategoryRegistry;
    return *instance;
}

} // namespace

QString LogValue::rendered() const {
    return m_privacy == LogPrivacy::Private ? QStringLiteral("<private>") : m_text;
}

LogValue publicValue(const QString& text) {
    return {text, LogPrivacy::Public};
}
LogValue privateValue(const QString& text) {
    return {text, LogPrivacy::Private};
}

Logger::Logger(const QString& subsystem, const QString& category)
    : m_category(registry().category((subsystem + QLatin1Char('.') + category).toUtf8())) {}

QString Logger::compose(const QString& format, std::initializer_list<LogValue> values) {
    QString out;
    out.reserve(format.size() + 16);
    const auto* begin = values.begin();
    const qsizetype count = qsizetype(values.size());
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i);
        if (c == QLatin1Char('%') && i + 1 < format.size() && format.at(i + 1).isDigit()) {
            qsizetype j = i + 1;
            int index = 0;
            while (j < format.size() && format.at(j).isDigit())
                index = index * 10 + format.at(j++).digitValue();
            // Numbers start at 1 and take in every digit that follows: with two values, "%2 %1"
            // swaps them, while "%0", "%3" and "%12" stay as written.
            if (index >= 1 && index <= count) {
                out += begin[index - 1].rendered();
                // The loop's own step then moves on to j. Inserted text isn't scanned, so a "%1"
                // inside a value stays as it is.
                i = j - 1;
                continue;
            }
        }
        out += c;
    }
    return out;
}

void Logger::write(QtMsgType type, const QString& format, std::initializer_list<LogValue> values) const {
    // Tested first, so a disabled level doesn't cost the composing.
    if (!m_category->isEnabled(type))
        return;
    const QString message = compose(format, values);
    QMessageLogger logger(nullptr, 0, nullptr, m_category->categoryName());
    switch (type) {
    case QtDebugMsg:
        // The text goes in as an argument, since a percent sign in it would otherwise be read as a
        // printf directive.
        logger.debug("%s", qUtf8Printable(message));
        break;
    case QtInfoMsg:
        logger.info("%s", qUtf8Printable(message));
        break;
    case QtWarningMsg:
        logger.warning("%s", qUtf8Printable(message));
        break;
    default:
        logger.critical("%s", qUtf8Printable(message));
        break;
    }
}

void Logger::debug(const QString& f, std::initializer_list<LogValue> v) const {
    write(QtDebugMsg, f, v);
}
void Logger::info(const QString& f, std::initializer_list<LogValue> v) const {
    write(QtInfoMsg, f, v);
}
void Logger::notice(const QString& f, std::initializer_list<LogValue> v) const {
    write(QtInfoMsg, f, v);
}
void Logger::warning(const QString& f, std::initializer_list<LogValue> v) const {
    write(QtWarningMsg, f, v);
}
void Logger::error(const QString& f, std::initializer_list<LogValue> v) const {
    write(QtCriticalMsg, f, v);
}
// Shares the critical level with error(); Qt's fatal level would end the process.
void Logger::fault(const QString& f, std::initializer_list<LogValue> v) const {
    write(QtCriticalMsg, f, v);
}

} // namespace corvane::platform
