#pragma once

#include "Facade/Session/AccessToken.h"
#include "Facade/Session/Refresher.h"
#include "Facade/Session/SessionError.h"
#include "Facade/Session/SignOutMarker.h"
#include "Support/SharedOutcome.h"

#include <QCoroTask>
#include <QDateTime>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace corvane {

struct APIProblem;
class SecretStore;

// The signed-in session of one service account: the access token in memory, the refresh token
// in the secret store. It hands a usable access token to every request and refreshes it at most
// once at a time, however many requests wait for it: they all get the one outcome.
//
// Threading: it lives on the main thread and is used only there; its suspension points are its
// only interleavings, so it needs no lock. Every keychain call runs on the keychain worker, in the
// order it was asked for, and the main thread awaits it instead of waiting for the Secret Service.
// The stored refresh token is read once (load(), or the first question) and its answer kept.
//
// Ending the session (signOut, or the service rejecting the refresh token) is final: a refresh
// still running then neither stores nor hands out what it brings back, and a refresh token whose
// deletion failed stays unused, in later runs too, until a new session is stored.
class SessionStore {
public:
    using Clock = std::function<QDateTime()>;

    // An access token with this much time or less left counts as expired.
    static constexpr std::chrono::seconds earlyRefresh{60};

    SessionStore(std::shared_ptr<SecretStore> secrets, Clock clock, SignOutMarker signOutMarker = {});
    SessionStore(const SessionStore&) = delete;
    SessionStore& operator=(const SessionStore&) = delete;

    const std::shared_ptr<SecretStore>& secrets() const;
    // Installed by whoever owns the facade (CorvaneVPNAPI::installRefresher); the last one wins.
    void setRefresher(Refresher refresher);

    // Reads the stored refresh token and keeps the answer, so that later questions are answered
    // from memory. A failed read is logged and leaves nothing kept. A refresh token that an ended
    // session could not delete (in this run or an earlier one) is deleted here instead.
    QCoro::Task<> load();
    // A refresh token is stored (and the session was not ended); a failed read counts as false.
    // Answered from memory once the token was loaded, read or written; before that it waits for
    // the keychain, so the program loads first.
    bool isSignedIn() const;
    // Keeps the access token at once; writes the refresh token when one is given and resumes once
    // it is stored, failing with the secret store's error (the access token stays kept). Without
    // one the stored one stays.
    QCoro::Task<> store(AccessToken access, std::optional<QString> refreshToken);
    // Writes a refresh token; a failed write is ignored.
    QCoro::Task<> setRefreshToken(QString refreshToken);
    // The stored refresh token; absent when none is stored, the read fails or the session ended.
    // From memory once loaded, as isSignedIn().
    std::optional<QString> refreshToken() const;

    // The text of an access token with more than a minute left, refreshing when needed.
    QCoro::Task<QString> validAccessToken();
    // A new access token from the one refresh in flight, started when none is. Fails with
    // SessionError::signedOut without a refresher or refresh token, or when the service rejects
    // the refresh token; other failures pass on and keep the session.
    QCoro::Task<AccessToken> refresh();
    // Forgets the session: the access token and what a running refresh would bring at once, then
    // the stored refresh token. Never fails: a token that can't be deleted is never used again.
    QCoro::Task<> signOut();

    std::optional<AccessToken> accessToken() const;
    bool isRefreshing() const;

    // Whether a problem means that the service rejected the refresh token.
    static bool isAuthFailure(const APIProblem& problem);

private:
    struct State;
    static QCoro::Task<AccessToken> joinRefresh(std::shared_ptr<State> state);
    static QCoro::Task<> runRefresh(std::shared_ptr<State> state, SharedOutcome<AccessToken> outcome,
                                    quint64 generation, Refresher refresher, QString refreshToken);
    static QCoro::Task<QString> usableToken(std::shared_ptr<State> state);
    static QCoro::Task<> writeRefreshToken(std::shared_ptr<State> state, QString refreshToken,
                                           quint64 generation);
    static QCoro::Task<> loadInto(std::shared_ptr<State> state);
    static QCoro::Task<bool> deleteRefreshToken(std::shared_ptr<State> state);
    static QCoro::Task<> endSession(std::shared_ptr<State> state);

    std::shared_ptr<State> m_state;
};

} // namespace corvane
