#include "Facade/Session/SessionStore.h"

#include "Facade/FacadeLog.h"
#include "Problems/APIProblem.h"
#include "Secrets/SecretStore.h"

namespace corvane {

namespace {

using platform::publicValue;

// The description of a failure for the log; the errors on this road never carry a token.
QString describe(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

bool isRejection(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const APIProblem& problem) {
        return SessionStore::isAuthFailure(problem);
    } catch (...) {
        return false;
    }
}

} // namespace

struct SessionStore::State {
    // The refresh in flight and the session it refreshes.
    struct Flight {
        SharedOutcome<AccessToken> outcome;
        quint64 generation = 0;
    };

    std::shared_ptr<SecretStore> secrets;
    Clock clock;
    SignOutMarker signOutMarker;
    RefresherSlot refresherSlot;
    std::optional<AccessToken> access;
    std::optional<Flight> refreshing;
    // Changes whenever a session is stored or ended, so that a refresh can tell that the session
    // it started for is gone.
    quint64 generation = 0;

    std::optional<QString> readRefreshToken() const {
        if (signOutMarker.isSet())
            return std::nullopt;
        try {
            return secrets->readString(Secret::refreshToken);
        } catch (...) {
            return std::nullopt;
        }
    }

    // Deletes the refresh token, or, when the keychain refuses, marks it as never to be used again.
    bool deleteRefreshToken() {
        try {
            secrets->remove(Secret::refreshToken);
            return true;
        } catch (...) {
            sessionLog().warning(QStringLiteral("Couldn't delete the refresh token: %1"),
                                 {publicValue(describe(std::current_exception()))});
            return false;
        }
    }

    void endSession() {
        access.reset();
        ++generation;
        if (!deleteRefreshToken())
            signOutMarker.set();
    }

    void keepRefreshToken(const QString& refreshToken) {
        secrets->writeString(refreshToken, Secret::refreshToken);
        signOutMarker.clear();
    }
};

SessionStore::SessionStore(std::shared_ptr<SecretStore> secrets, Clock clock, SignOutMarker signOutMarker)
    : m_state(std::make_shared<State>()) {
    m_state->secrets = std::move(secrets);
    m_state->clock = std::move(clock);
    m_state->signOutMarker = std::move(signOutMarker);
    // A session ended in an earlier run whose refresh token could not be deleted then.
    if (m_state->signOutMarker.isSet() && m_state->deleteRefreshToken())
        m_state->signOutMarker.clear();
}

const std::shared_ptr<SecretStore>& SessionStore::secrets() const {
    return m_state->secrets;
}

RefresherSlot& SessionStore::refresherSlot() const {
    return m_state->refresherSlot;
}

void SessionStore::setRefresher(Refresher refresher) {
    m_state->refresherSlot.set(std::move(refresher));
}

bool SessionStore::isSignedIn() const {
    return m_state->readRefreshToken().has_value();
}

void SessionStore::store(const AccessToken& access, const std::optional<QString>& refreshToken) {
    m_state->access = access;
    ++m_state->generation;
    if (refreshToken)
        m_state->keepRefreshToken(*refreshToken);
}

void SessionStore::setRefreshToken(const QString& refreshToken) {
    try {
        m_state->keepRefreshToken(refreshToken);
    } catch (...) {
        sessionLog().warning(QStringLiteral("Couldn't store the refresh token: %1"),
                             {publicValue(describe(std::current_exception()))});
    }
}

std::optional<QString> SessionStore::refreshToken() const {
    return m_state->readRefreshToken();
}

QCoro::Task<QString> SessionStore::validAccessToken() {
    return usableToken(m_state);
}

QCoro::Task<QString> SessionStore::usableToken(std::shared_ptr<State> state) {
    if (state->access &&
        state->clock().msecsTo(state->access->expiresAt) > std::chrono::milliseconds(earlyRefresh).count())
        // A copy: the task's promise moves from whatever co_return names, and the kept token must stay.
        co_return QString(state->access->value);
    QCoro::Task<AccessToken> refreshing = joinRefresh(state);
    const AccessToken fresh = co_await std::move(refreshing);
    co_return fresh.value;
}

QCoro::Task<AccessToken> SessionStore::refresh() {
    return joinRefresh(m_state);
}

QCoro::Task<AccessToken> SessionStore::joinRefresh(std::shared_ptr<State> state) {
    std::optional<State::Flight> flight;
    if (state->refreshing && state->refreshing->generation == state->generation)
        flight = state->refreshing;
    if (!flight) {
        Refresher refresher = state->refresherSlot.get();
        if (!refresher)
            throw SessionError::signedOut();
        std::optional<QString> refreshToken = state->readRefreshToken();
        if (!refreshToken)
            throw SessionError::signedOut();
        flight = State::Flight{SharedOutcome<AccessToken>(), state->generation};
        state->refreshing = flight;
        // Not bound to this caller: it runs to its end and settles the flight for every waiter.
        runRefresh(state, flight->outcome, flight->generation, std::move(refresher),
                   std::move(*refreshToken));
    }
    auto waiting = flight->outcome.wait();
    co_return co_await waiting;
}

QCoro::Task<> SessionStore::runRefresh(std::shared_ptr<State> state, SharedOutcome<AccessToken> outcome,
                                       quint64 generation, Refresher refresher, QString refreshToken) {
    std::optional<RefreshResult> result;
    std::exception_ptr failure;
    try {
        QCoro::Task<RefreshResult> exchange = refresher(std::move(refreshToken));
        result = co_await std::move(exchange);
    } catch (...) {
        failure = std::current_exception();
    }

    std::optional<AccessToken> token;
    std::exception_ptr error;
    if (state->generation != generation) {
        // The session was ended or replaced meanwhile: what came back belongs to no session.
        if (state->access)
            token = state->access;
        else
            error = std::make_exception_ptr(SessionError::signedOut());
    } else if (result) {
        state->access = result->accessToken;
        token = result->accessToken;
        if (result->refreshToken) {
            try {
                state->keepRefreshToken(*result->refreshToken);
            } catch (...) {
                error = std::current_exception();
                sessionLog().warning(QStringLiteral("Couldn't store the refreshed session: %1"),
                                     {publicValue(describe(error))});
            }
        }
    } else if (isRejection(failure)) {
        sessionLog().notice(QStringLiteral("The service rejected the session (%1); signed out."),
                            {publicValue(describe(failure))});
        state->endSession();
        error = std::make_exception_ptr(SessionError::signedOut());
    } else {
        sessionLog().warning(QStringLiteral("Refreshing the session failed: %1"),
                             {publicValue(describe(failure))});
        error = failure;
    }

    // Cleared before the waiters resume, so that one of them asking again starts a new refresh.
    if (state->refreshing && state->refreshing->outcome == outcome)
        state->refreshing.reset();
    if (error)
        outcome.fail(error);
    else
        outcome.succeed(*token);
}

void SessionStore::signOut() {
    m_state->endSession();
}

std::optional<AccessToken> SessionStore::accessToken() const {
    return m_state->access;
}

bool SessionStore::isRefreshing() const {
    return m_state->refreshing.has_value();
}

bool SessionStore::isAuthFailure(const APIProblem& problem) {
    if (problem.status == 401 || problem.type == QLatin1String("unauthorized"))
        return true;
    return problem.status >= 400 && problem.status <= 499 && problem.status != 408 && problem.status != 429;
}

} // namespace corvane
