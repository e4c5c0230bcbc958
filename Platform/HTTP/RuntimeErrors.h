#pragma once

#include <QString>

#include <exception>
#include <string>

namespace corvane::platform::http {

// A failure of the runtime itself; its cause description is the text that the client failure
// carries for it.
class RuntimeError : public std::exception {
public:
    const QString& causeDescription() const { return m_cause; }
    const char* what() const noexcept override { return m_what.c_str(); }

protected:
    explicit RuntimeError(QString cause) : m_cause(std::move(cause)), m_what(m_cause.toStdString()) {}

private:
    QString m_cause;
    std::string m_what;
};

// A response's "Content-Type" didn't match the content type documented for its status.
class UnexpectedContentTypeError : public RuntimeError {
public:
    UnexpectedContentTypeError(QString expected, QString received);
    const QString& expected() const { return m_expected; }
    const QString& received() const { return m_received; }

private:
    QString m_expected;
    QString m_received;
};

// A status documented with a body came without one.
class MissingResponseBodyError : public RuntimeError {
public:
    MissingResponseBodyError() : RuntimeError(QStringLiteral("Missing required response body")) {}
};

} // namespace corvane::platform::http
