#include "Facade/Session/SessionStore.h"

#include "Facade/FacadeLog.h"
#include "Problems/APIProblem.h"
#include "Secrets/KeychainWorker.h"
#include "Secrets/SecretStore.h"
#include "Tasks/FailureDescription.h"

namespace corvane {

namespace {

using platform::publicValue;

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
    // The last load could not read it: the synchronous questions answer "none" until a load reads.
    bool loadFailed = false;
    std::optional<Flight> refreshing;
    // Changes whenever a session is stored or ended, so that a refresh can tell that the session
    // it started for is gone.
    quint64 generation = 0;

    // The refresh token as far as memory knows; none before it was read or written.
    std::optional<QString> rememberedRefreshToken() const {
        if (signOutMarker.isSet() || !knownRefreshToken)
            return std::nullopt;
        return *knownRefreshToken;
    }

    // For the synchronous questions only: waits for the keychain when nothing was loaded yet.
    std::optional<QString> readRefreshToken() {
        if (signOutMarker.isSet() || knownRefreshToken || loadFailed)
            return rememberedRefreshToken();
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
}

const std::shared_ptr<SecretStore>& SessionStore::secrets() const {
    return m_state->secrets;
}

void SessionStore::setRefresher(Refresher refresher) {
    m_state->refresher = std::move(refresher);
}

QCoro::Task<> SessionStore::load() {
    return loadInto(m_state);
}

QCoro::Task<> SessionStore::loadInto(std::shared_ptr<State> state) {
    if (state->signOutMarker.isSet()) {
        // An ended session whose refresh token could not be deleted then: try again.
        QCoro::Task<bool> deleting = deleteRefreshToken(state);
        co_await std::move(deleting);
        co_return;
    }
    if (state->knownRefreshToken)
        co_return;
    const std::shared_ptr<SecretStore> secrets = state->secrets;
    std::function<std::optional<QString>()> read = [secrets] {
        return secrets->readString(Secret::refreshToken);
    };
    QCoro::Task<std::optional<QString>> reading = keychainWorker().run(std::move(read));
    try {
        std::optional<QString> token = co_await std::move(reading);
        state->loadFailed = false;
        // A write or delete during the read knows better.
        if (!state->knownRefreshToken)
            state->knownRefreshToken = std::move(token);
    } catch (...) {
        state->loadFailed = true;
        State::logReadFailure(std::current_exception());
    }
}

bool SessionStore::isSignedIn() const {
    return m_state->readRefreshToken().has_value();
}

QCoro::Task<> SessionStore::store(AccessToken access, std::optional<QString> refreshToken) {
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

QCoro::Task<> SessionStore::setRefreshToken(QString refreshToken) {
    const std::shared_ptr<State> state = m_state;
    QCoro::Task<> writing = writeRefreshToken(state, std::move(refreshToken), state->generation);
    try {
        co_await std::move(writing);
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
    if (!state->knownRefreshToken || state->signOutMarker.isSet()) {
        QCoro::Task<> loading = loadInto(state);
        co_await std::move(loading);
    }
    std::optional<State::Flight> flight;
    if (state->refreshing && state->refreshing->generation == state->generation)
        flight = state->refreshing;
    if (!flight) {
        Refresher refresher = state->refresher;
        if (!refresher)
            throw SessionError::signedOut();
        std::optional<QString> refreshToken = state->rememberedRefreshToken();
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
        QCoro::Task<> ending = endSession(state);
        co_await std::move(ending);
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

QCoro::Task<> SessionStore::signOut() {
    return endSession(m_state);
}

QCoro::Task<> SessionStore::endSession(std::shared_ptr<State> state) {
    state->access.reset();
    ++state->generation;
    // Ended at once for every question; the keychain follows.
    state->knownRefreshToken.emplace(std::nullopt);
    QCoro::Task<bool> deleting = deleteRefreshToken(state);
    const bool deleted = co_await std::move(deleting);
    if (!deleted)
        state->signOutMarker.set();
}

// Deletes the refresh token; true once it is gone. A failure is logged, never thrown.
QCoro::Task<bool> SessionStore::deleteRefreshToken(std::shared_ptr<State> state) {
    const quint64 generation = state->generation;
    const std::shared_ptr<SecretStore> secrets = state->secrets;
    std::function<void()> remove = [secrets] { secrets->remove(Secret::refreshToken); };
    QCoro::Task<> removing = keychainWorker().run(std::move(remove));
    try {
        co_await std::move(removing);
    } catch (...) {
        sessionLog().warning(QStringLiteral("Couldn't delete the refresh token: %1"),
                             {publicValue(describe(std::current_exception()))});
        co_return false;
    }
    // A session stored meanwhile wrote after this delete, in the worker's order, and decides.
    if (state->generation == generation) {
        state->knownRefreshToken.emplace(std::nullopt);
        state->signOutMarker.clear();
    }
    co_return true;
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
