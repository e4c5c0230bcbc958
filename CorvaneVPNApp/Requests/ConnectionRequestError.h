#pragma once

#include "Problems/FailureReason.h"

#include <QString>

#include <exception>
#include <string>

namespace corvane {

// Why a request from outside the window (a widget, a control) was not carried out, in one
// sentence: errorDescription().
class ConnectionRequestError : public std::exception {
public:
    enum class Kind {
        blocked,      // a connect blocker stands in the way
        failed,       // the connection was started and ended failed
        notSignedIn,  // signed out, or still launching when the wait ran out
        unknownPlace, // the place can't be read, isn't usable now or is locked for the account
        notConnected, // a waited connect ended neither connected nor failed
    };

    static ConnectionRequestError blocked(QString title, QString message);
    static ConnectionRequestError failed(FailureReason reason);
    static ConnectionRequestError notSignedIn() { return ConnectionRequestError(Kind::notSignedIn); }
    static ConnectionRequestError unknownPlace() { return ConnectionRequestError(Kind::unknownPlace); }
    static ConnectionRequestError notConnected() { return ConnectionRequestError(Kind::notConnected); }

    Kind kind() const { return m_kind; }
    const QString& title() const { return m_title; }
    const QString& message() const { return m_message; }
    FailureReason reason() const { return m_reason; }

    QString errorDescription() const;
    const char* what() const noexcept override { return m_what.c_str(); }

    bool operator==(const ConnectionRequestError& other) const {
        return m_kind == other.m_kind && m_title == other.m_title && m_message == other.m_message &&
               m_reason == other.m_reason;
    }

private:
    explicit ConnectionRequestError(Kind kind, QString title = {}, QString message = {},
                                    FailureReason reason = FailureReason::serviceUnavailable);

    Kind m_kind;
    QString m_title;
    QString m_message;
    FailureReason m_reason;
    std::string m_what;
};

} // namespace corvane
