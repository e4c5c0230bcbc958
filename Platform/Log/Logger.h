#pragma once

#include <QLoggingCategory>
#include <QString>

#include <concepts>
#include <initializer_list>

namespace corvane::platform {

enum class LogPrivacy { Public, Private };

// One interpolated value of a log message. Text is private unless marked public, numbers and
// Booleans are public unless marked private: what is unmarked never leaks a name or a token.
class LogValue {
public:
    LogValue(const QString& text) : m_text(text), m_privacy(LogPrivacy::Private) {}
    LogValue(const char* text) : m_text(QString::fromUtf8(text)), m_privacy(LogPrivacy::Private) {}
    LogValue(bool value) : m_text(value ? QStringLiteral("true") : QStringLiteral("false")) {}
    template <typename T>
    requires(std::integral<T> && !std::same_as<T, bool>) LogValue(T value) : m_text(QString::number(value)) {}
    template <std::floating_point T> LogValue(T value) : m_text(QString::number(value)) {}

    LogValue(QString text, LogPrivacy privacy) : m_text(std::move(text)), m_privacy(privacy) {}

    // What the log shows: the value, or "<private>".
    QString rendered() const;
    LogPrivacy privacy() const { return m_privacy; }

private:
    QString m_text;
    LogPrivacy m_privacy = LogPrivacy::Public;
};

LogValue publicValue(const QString& text);
LogValue privateValue(const QString& text);
template <typename T>
requires std::integral<T> || std::floating_point<T> LogValue privateValue(T value) {
    return {QString::number(value), LogPrivacy::Private};
}

// A named log with levels; writes through QLoggingCategory "subsystem.category" so that the
// usual QT_LOGGING_RULES filter it.
class Logger {
public:
    Logger(const QString& subsystem, const QString& category);

    const QLoggingCategory& loggingCategory() const { return *m_category; }

    // "%1", "%2" … in the format are replaced by the values in order.
    void debug(const QString& format, std::initializer_list<LogValue> values = {}) const;
    void info(const QString& format, std::initializer_list<LogValue> values = {}) const;
    void notice(const QString& format, std::initializer_list<LogValue> values = {}) const;
    void warning(const QString& format, std::initializer_list<LogValue> values = {}) const;
    void error(const QString& format, std::initializer_list<LogValue> values = {}) const;
    void fault(const QString& format, std::initializer_list<LogValue> values = {}) const;

    static QString compose(const QString& format, std::initializer_list<LogValue> values);

private:
    void write(QtMsgType type, const QString& format, std::initializer_list<LogValue> values) const;

    const QLoggingCategory* m_category;
};

} // namespace corvane::platform
