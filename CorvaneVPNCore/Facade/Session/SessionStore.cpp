#include "Facade/Session/SessionStore.h"

#include "Facade/FacadeLog.h"
#include "Problems/APIProblem.h"
#include "Secrets/KeychainWorker.h"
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
    Refresher refresher;
    std::optional<AccessToken> access;
    // What the secret store holds under the refresh token, as far as this run knows: nothing
    // until it was read or written.
    std::optional<std::optional<QString>> knownRefreshToken;
    std::optional<Flight> refreshing;
    // Changes whenever a session is stored or ended, so that a refresh can tell that the session
    // it started for is gone.
    quint64 generation = 0;

    std::optional<QString> readRefreshToken() {
        if (signOutMarker.isSet())
            return std::nullopt;
        if (knownRefreshToken)
            return *knownRefreshToken;
        try {
            const std::shared_ptr<SecretStore> store = secrets;
            knownRefreshToken = keychainWorker().runAndWait<std::optional<QString>>(
                [store] { return store->readString(Secret::refreshToken); });
            return *knownRefreshToken;
        } catch (...) {
            logReadFailure(std::current_exception());
            return std::nullopt;
        }
    }

    static void logReadFailure(const std::exception_ptr& error) {
        sessionLog().warning(QStringLiteral("Couldn't read the refresh token: %1"),
                             {publicValue(describe(error))});
    }

    // Deletes the refresh token, or, when the keychain refuses, marks it as never to be used again.
    bool deleteRefreshToken() {
        try {
            const std::shared_ptr<SecretStore> store = secrets;
            keychainWorker().runAndWait<void>([store] { store->remove(Secret::refreshToken); });
            knownRefreshToken.emplace(std::nullopt);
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
        const std::shared_ptr<SecretStore> store = secrets;
        keychainWorker().runAndWait<void>(
            [store, refreshToken] { store->writeString(refreshToken, Secret::refreshToken); });
        knewRefreshToken(refreshToken);
    }

    // A refresh token that the secret store now holds.
    void knewRefreshToken(const QString& refreshToken) {
        knownRefreshToken.emplace(refreshToken);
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

void SessionStore::setRefresher(Refresher refresher) {
    m_state->refresher = std::move(refresher);
}

QCoro::Task<> SessionStore::load() {
    const std::shared_ptr<State> state = m_state;
    if (state->knownRefreshToken)
        co_return;
    const std::shared_ptr<SecretStore> secrets = state->secrets;
    std::function<std::optional<QString>()> read = [secrets] {
        return secrets->readString(Secret::refreshToken);
    };
    QCoro::Task<std::optional<QString>> reading = keychainWorker().run(std::move(read));
    try {
        std::optional<QString> token = co_await std::move(reading);
        // A write or delete during the read knows better.
        if (!state->knownRefreshToken)
            state->knownRefreshToken = std::move(token);
    } catch (...) {
        State::logReadFailure(std::current_exception());
    }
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

QCoro::Task<> SessionStore::storeAsync(AccessToken access, std::optional<QString> refreshToken) {
    const std::shared_ptr<State> state = m_state;
    state->access = std::move(access);
    const quint64 generation = ++state->generation;
    if (!refreshToken)
        co_return;
    QCoro::Task<> writing = writeRefreshToken(state, std::move(*refreshToken), generation);
    co_await std::move(writing);
}

QCoro::Task<> SessionStore::writeRefreshToken(std::shared_ptr<State> state, QString refreshToken,
                                              quint64 generation) {
    const std::shared_ptr<SecretStore> secrets = state->secrets;
    std::function<void()> write = [secrets, refreshToken] {
        secrets->writeString(refreshToken, Secret::refreshToken);
    };
    QCoro::Task<> writing = keychainWorker().run(std::move(write));
    co_await std::move(writing);
    // A session ended or replaced meanwhile wrote or deleted after this write, in the worker's
    // order, and has decided what is known.
    if (state->generation == generation)
        state->knewRefreshToken(refreshToken);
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
        Refresher refresher = state->refresher;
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
                QCoro::Task<> writing = writeRefreshToken(state, *result->refreshToken, generation);
                co_await std::move(writing);
                if (state->generation != generation) {
                    // Ended or replaced while the token was written: the session now decides.
                    token = state->access;
                    if (!token)
                        error = std::make_exception_ptr(SessionError::signedOut());
                }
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
