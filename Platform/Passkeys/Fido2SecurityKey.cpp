/*
 * Signs in with a passkey, or makes one, on an attached FIDO2 key through libfido2, with the
 * blocking exchange on a pool thread. getAssertion() and makeCredential() wrap their options in a
 * closure for ceremony(), which picks the key, sends withDevice() to the worker and awaits an
 * Outcome. Each attempt opens and closes the device anew, so none stays open while a PIN is typed.
 * Failures travel as libfido2 status codes until ceremony() turns them into a SecurityKeyError.
 * The Exchange, guarded by its mutex, carries a cancel() to the worker.
 */
#include "Passkeys/Fido2SecurityKey.h"

#include "Passkeys/Cbor.h"
#include "Passkeys/Fido2Library.h"
#include "Passkeys/SecurityKeyPin.h"

#include <QCoroFuture>
#include <QFuture>
#include <QPromise>
#include <QThreadPool>

#include <mutex>

namespace corvane::platform::passkeys {

using Kind = SecurityKeyError::Kind;

// What the main thread and the worker share: the open device while an exchange runs, so that
// cancel() can reach it, and whether the ceremony was cancelled.
struct Fido2SecurityKey::Exchange {
    // Guards both fields below. There is room for one device, so an object runs one ceremony at a
    // time.
    std::mutex mutex;
    // Null until the open has succeeded, and again from just before the close.
    fido_dev_t* device = nullptr;
    // Stays set between attempts, so a cancel during the PIN prompt counts too; the next ceremony
    // clears it.
    bool cancelled = false;
};

namespace {

// Called only once the library is known to be there (a key was found).
const Fido2Library& fido() {
    return *fido2Library();
}

// Copies, because libfido2's pointers die with the assertion or credential they came from; a null
// pointer gives an empty array.
QByteArray bytes(const unsigned char* data, size_t length) {
    return data ? QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(length))
                : QByteArray();
}

// Lends the array's own memory: the pointer holds only while the array lives unchanged.
const unsigned char* raw(const QByteArray& value) {
    return reinterpret_cast<const unsigned char*>(value.constData());
}

// One exchange with the key, as the worker saw it.
struct Outcome {
    QString path; // the key's
    // Starts as an error, so that a device that could not be allocated ends as `failed`.
    int status = FIDO_ERR_INTERNAL;
    int triesLeft = -1;
    QByteArray credentialID;
    QByteArray authenticatorData;
    QByteArray signature;
    QByteArray userHandle;
    QStringList transports; // as the key reports them
};

// FIDO_ERR_PIN_INVALID gets here only when no further attempt follows. FIDO_ERR_PIN_REQUIRED has
// no case, so a key that wants a PIN while no prompt is set ends as `failed`.
Kind kindOf(int status) {
    switch (status) {
    case FIDO_ERR_KEEPALIVE_CANCEL:
        return Kind::cancelled;
    case FIDO_ERR_ACTION_TIMEOUT:
    case FIDO_ERR_USER_ACTION_TIMEOUT:
    case FIDO_ERR_TIMEOUT:
    case FIDO_ERR_RX: // the read timed out
        return Kind::timedOut;
    case FIDO_ERR_NO_CREDENTIALS:
    case FIDO_ERR_OPERATION_DENIED:
    case FIDO_ERR_NOT_ALLOWED:
    case FIDO_ERR_CREDENTIAL_EXCLUDED:
    case FIDO_ERR_PIN_INVALID:
    case FIDO_ERR_PIN_BLOCKED:
    case FIDO_ERR_PIN_AUTH_BLOCKED:
    case FIDO_ERR_PIN_AUTH_INVALID:
    case FIDO_ERR_UV_BLOCKED:
    case FIDO_ERR_UV_INVALID:
        return Kind::refused;
    default:
        return Kind::failed;
    }
}

// The blocked states are left out: another PIN would not help there, so they end the ceremony as
// `refused`.
bool asksForPin(int status) {
    return status == FIDO_ERR_PIN_REQUIRED || status == FIDO_ERR_PIN_INVALID;
}

std::optional<QString> firstKeyPath() {
    const QStringList keys = Fido2SecurityKey::attachedKeys();
    return keys.isEmpty() ? std::nullopt : std::optional(keys.first());
}

// Opens the key, runs `exchange` on it unless the ceremony was cancelled, and closes it again;
// the device is reachable for cancel() only in between.
template <typename Exchange>
Outcome withDevice(const std::shared_ptr<Fido2SecurityKey::Exchange>& shared, const QString& path,
                   std::chrono::milliseconds timeout, Exchange exchange) {
    Outcome outcome;
    outcome.path = path;
    fido_dev_t* device = fido().fido_dev_new();
    if (!device)
        return outcome;
    // attachedKeys() decoded the path with fromLocal8Bit(); the reverse gives the library its own
    // bytes back.
    outcome.status = fido().fido_dev_open(device, path.toLocal8Bit().constData());
    if (outcome.status != FIDO_OK) {
        // Never opened, so it is freed without a close.
        fido().fido_dev_free(&device);
        return outcome;
    }
    // In milliseconds: the default 60 s becomes 60000. The device is new for each attempt, so each
    // gets the full time.
    fido().fido_dev_set_timeout(device, static_cast<int>(timeout.count()));
    {
        // The check and the hand-over share one lock: a cancel() during the open found no device
        // and left only the flag, which is seen here; a later one finds the device.
        const std::lock_guard lock(shared->mutex);
        if (shared->cancelled)
            outcome.status = FIDO_ERR_KEEPALIVE_CANCEL;
        else
            shared->device = device;
    }
    if (outcome.status != FIDO_ERR_KEEPALIVE_CANCEL) {
        exchange(device, outcome);
        // Asked while the device is still open. If the count can't be read it stays -1, and the
        // exchange's status stands.
        if (asksForPin(outcome.status)) {
            int tries = -1;
            if (fido().fido_dev_get_retry_count(device, &tries) == FIDO_OK)
                outcome.triesLeft = tries;
        }
    }
    {
        // Withdrawn before the close, or cancel() could reach a freed device.
        const std::lock_guard lock(shared->mutex);
        shared->device = nullptr;
    }
    fido().fido_dev_close(device);
    fido().fido_dev_free(&device);
    return outcome;
}

// Each step runs only while the status is FIDO_OK, so the first failure is the one reported and
// the assertion is still freed at the end.
void assertOn(fido_dev_t* device, const AssertionOptions& options, const SecurityKeyPin* pin,
              Outcome& outcome) {
    fido_assert_t* assertion = fido().fido_assert_new();
    if (!assertion)
        return;
    outcome.status = fido().fido_assert_set_clientdata_hash(
        assertion, raw(options.clientDataHash), static_cast<size_t>(options.clientDataHash.size()));
    if (outcome.status == FIDO_OK)
        outcome.status = fido().fido_assert_set_rp(assertion, options.relyingPartyID.toUtf8().constData());
    // With an empty list the key looks for its discoverable credentials of this relying party.
    for (const QByteArray& id : options.allowedCredentialIDs)
        if (outcome.status == FIDO_OK)
            outcome.status =
                fido().fido_assert_allow_cred(assertion, raw(id), static_cast<size_t>(id.size()));
    // Blocks until the key answers, fails or times out; a null PIN means that none is offered.
    if (outcome.status == FIDO_OK)
        outcome.status = fido().fido_dev_get_assert(device, assertion, pin ? pin->data() : nullptr);
    // Only the first assertion is read, though a key with several accounts at the relying party
    // may return more.
    if (outcome.status == FIDO_OK && fido().fido_assert_count(assertion) > 0) {
        outcome.credentialID =
            bytes(fido().fido_assert_id_ptr(assertion, 0), fido().fido_assert_id_len(assertion, 0));
        // libfido2 hands the authenticator data out wrapped as a CBOR byte string.
        outcome.authenticatorData = cborByteString(bytes(fido().fido_assert_authdata_ptr(assertion, 0),
                                                         fido().fido_assert_authdata_len(assertion, 0)))
                                        .value_or(QByteArray());
        outcome.signature =
            bytes(fido().fido_assert_sig_ptr(assertion, 0), fido().fido_assert_sig_len(assertion, 0));
        outcome.userHandle =
            bytes(fido().fido_assert_user_id_ptr(assertion, 0), fido().fido_assert_user_id_len(assertion, 0));
    } else if (outcome.status == FIDO_OK) {
        // Success without an assertion would pass for an empty answer; this makes it end as
        // `refused`.
        outcome.status = FIDO_ERR_NO_CREDENTIALS;
    }
    fido().fido_assert_free(&assertion);
}

// The transports the key names in its information; none from a key that names none.
QStringList reportedTransports(fido_dev_t* device) {
    QStringList transports;
    fido_cbor_info_t* info = fido().fido_cbor_info_new();
    if (!info)
        return transports;
    // A failed query leaves the list empty and does not undo the credential already made.
    if (fido().fido_dev_get_cbor_info(device, info) == FIDO_OK) {
        char** names = fido().fido_cbor_info_transports_ptr(info);
        for (size_t i = 0; i < fido().fido_cbor_info_transports_len(info); ++i)
            transports.append(QString::fromUtf8(names[i]));
    }
    fido().fido_cbor_info_free(&info);
    return transports;
}

// The same chain of steps as in assertOn(), with ES256 as the only algorithm asked for.
void createOn(fido_dev_t* device, const CredentialOptions& options, const SecurityKeyPin* pin,
              Outcome& outcome) {
    fido_cred_t* credential = fido().fido_cred_new();
    if (!credential)
        return;
    // Held in a local because the call below takes its bytes twice, as name and as display name.
    const QByteArray user = options.userName.toUtf8();
    outcome.status = fido().fido_cred_set_type(credential, COSE_ES256);
    if (outcome.status == FIDO_OK)
        outcome.status = fido().fido_cred_set_clientdata_hash(
            credential, raw(options.clientDataHash), static_cast<size_t>(options.clientDataHash.size()));
    if (outcome.status == FIDO_OK)
        outcome.status =
            fido().fido_cred_set_rp(credential, options.relyingPartyID.toUtf8().constData(), nullptr);
    if (outcome.status == FIDO_OK)
        outcome.status = fido().fido_cred_set_user(credential, raw(options.userID),
                                                   static_cast<size_t>(options.userID.size()),
                                                   user.constData(), user.constData(), nullptr);
    // A passkey is a discoverable credential: it signs in without a list of identifiers.
    if (outcome.status == FIDO_OK)
        outcome.status = fido().fido_cred_set_rk(credential, FIDO_OPT_TRUE);
    if (outcome.status == FIDO_OK)
        outcome.status = fido().fido_dev_make_cred(device, credential, pin ? pin->data() : nullptr);
    if (outcome.status == FIDO_OK) {
        outcome.credentialID =
            bytes(fido().fido_cred_id_ptr(credential), fido().fido_cred_id_len(credential));
        // The raw form has no CBOR wrapping, so nothing is unwrapped here, unlike in assertOn().
        outcome.authenticatorData = bytes(fido().fido_cred_authdata_raw_ptr(credential),
                                          fido().fido_cred_authdata_raw_len(credential));
        outcome.transports = reportedTransports(device);
    }
    fido().fido_cred_free(&credential);
}

// Runs the blocking exchange on a worker thread; the coroutine waits for it without blocking.
template <typename Work> QFuture<Outcome> onWorker(Work work) {
    // QPromise can only be moved; behind a shared pointer it leaves the task copyable, as a
    // std::function needs.
    auto promise = std::make_shared<QPromise<Outcome>>();
    QFuture<Outcome> future = promise->future();
    promise->start();
    QThreadPool::globalInstance()->start([promise, work = std::move(work)]() mutable {
        promise->addResult(work());
        promise->finish();
    });
    return future;
}

bool wasCancelled(const std::shared_ptr<Fido2SecurityKey::Exchange>& shared) {
    const std::lock_guard lock(shared->mutex);
    return shared->cancelled;
}

// One ceremony: the exchange on the first key, again with the PIN while the key asks for one (at
// most three tries). Takes copies of all it needs: the key object may go while it waits, and
// nothing of it is touched after a wait.
template <typename Exchange>
QCoro::Task<Outcome> ceremony(std::shared_ptr<Fido2SecurityKey::Exchange> shared, SecurityKeyPrompts prompts,
                              std::chrono::milliseconds timeout, Exchange exchange) {
    {
        // A cancel left over from an earlier ceremony must not end this one.
        const std::lock_guard lock(shared->mutex);
        shared->cancelled = false;
    }
    // Looked up once for all attempts, so a PIN goes to the same path that asked for it.
    const std::optional<QString> path = firstKeyPath();
    if (!path)
        throw SecurityKeyError(Kind::notAvailable);
    // Shared with the worker, never copied; wiped once neither holds it.
    std::shared_ptr<const SecurityKeyPin> pin;
    // Attempt 0 goes without a PIN. If the key asks for one, attempts 1 and 2 carry what was
    // typed; a wrong PIN on attempt 2 ends as `refused`, so the person is prompted at most twice.
    for (int attempt = 0;; ++attempt) {
        if (prompts.touch)
            prompts.touch();
        // Holds everything by value, since the worker may outlive this coroutine. The inner lambda
        // can use references because withDevice() calls it before returning.
        auto work = [shared, path = *path, timeout, exchange, pin] {
            return withDevice(shared, path, timeout, [&](fido_dev_t* device, Outcome& outcome) {
                exchange(device, pin.get(), outcome);
            });
        };
        QFuture<Outcome> running = onWorker(std::move(work));
        const Outcome outcome = co_await running;
        // Each PIN serves one attempt; the worker's own reference goes with its task.
        pin.reset();
        // Tested before the flag: an answer the key has already given is returned even if a cancel
        // came late.
        if (outcome.status == FIDO_OK)
            co_return outcome;
        // The flag outranks the status, as a cancelled exchange may have failed with some other
        // code.
        if (wasCancelled(shared))
            throw SecurityKeyError(Kind::cancelled);
        if (!asksForPin(outcome.status) || attempt >= 2 || !prompts.pin)
            throw SecurityKeyError(kindOf(outcome.status));
        QCoro::Task<std::optional<QString>> asking = prompts.pin(outcome.triesLeft);
        // Not const, because fromTyped() zeroes the text in place.
        std::optional<QString> given = co_await std::move(asking);
        // No device is open during the prompt, so a cancel() made then shows only in the flag.
        if (!given || wasCancelled(shared))
            throw SecurityKeyError(Kind::cancelled);
        pin = SecurityKeyPin::fromTyped(*given);
    }
}

} // namespace

Fido2SecurityKey::Fido2SecurityKey(SecurityKeyPrompts prompts, std::chrono::milliseconds timeout)
    : m_prompts(std::move(prompts)), m_timeout(timeout), m_exchange(std::make_shared<Exchange>()) {}

// A worker still talking to the key keeps the shared state; the key is told to stop.
Fido2SecurityKey::~Fido2SecurityKey() {
    cancel();
}

QStringList Fido2SecurityKey::attachedKeys() {
    // Keeps fido() from dereferencing null below; for ceremony() the empty list means
    // `notAvailable`.
    if (!fido2Library())
        return {};
    // Keys beyond the sixteenth are not listed.
    constexpr size_t most = 16;
    fido_dev_info_t* list = fido().fido_dev_info_new(most);
    QStringList paths;
    if (!list)
        return paths;
    size_t found = 0;
    if (fido().fido_dev_info_manifest(list, most, &found) == FIDO_OK)
        for (size_t i = 0; i < found; ++i)
            paths.append(
                QString::fromLocal8Bit(fido().fido_dev_info_path(fido().fido_dev_info_ptr(list, i))));
    // Takes the allocated size, not the number found.
    fido().fido_dev_info_free(&list, most);
    return paths;
}

// For a "pcsc:" path and the reported names "usb", "nfc" and "internal", the list starts as "nfc",
// gains "usb" and "nfc", drops "internal", and ends as "nfc", "usb".
QStringList Fido2SecurityKey::transports(const QString& path, const QStringList& reported) {
    // A key is never built into the computer: "internal" is no transport of one.
    static const QStringList known{QStringLiteral("ble"), QStringLiteral("hybrid"), QStringLiteral("nfc"),
                                   QStringLiteral("smart-card"), QStringLiteral("usb")};
    const bool reader = path.startsWith(QLatin1String("nfc:")) || path.startsWith(QLatin1String("pcsc:"));
    QStringList found{reader ? QStringLiteral("nfc") : QStringLiteral("usb")};
    for (const QString& name : reported)
        if (known.contains(name))
            found.append(name);
    found.sort();
    found.removeDuplicates();
    return found;
}

// The lock is held through fido_dev_cancel(), so the worker can't close the device meanwhile.
// Without a device only the flag is set and libfido2 isn't touched, so this works where the
// library is missing.
void Fido2SecurityKey::cancel() {
    const std::lock_guard lock(m_exchange->mutex);
    m_exchange->cancelled = true;
    if (m_exchange->device)
        fido().fido_dev_cancel(m_exchange->device);
}

QCoro::Task<AssertionResponse> Fido2SecurityKey::getAssertion(AssertionOptions options) {
    auto exchange = [options](fido_dev_t* device, const SecurityKeyPin* pin, Outcome& outcome) {
        assertOn(device, options, pin, outcome);
    };
    // The members go in as copies, so the ceremony doesn't depend on this object after a wait.
    QCoro::Task<Outcome> running = ceremony(m_exchange, m_prompts, m_timeout, std::move(exchange));
    const Outcome outcome = co_await std::move(running);
    co_return AssertionResponse{outcome.credentialID, outcome.authenticatorData, outcome.signature,
                                outcome.userHandle};
}

QCoro::Task<CredentialResponse> Fido2SecurityKey::makeCredential(CredentialOptions options) {
    auto exchange = [options](fido_dev_t* device, const SecurityKeyPin* pin, Outcome& outcome) {
        createOn(device, options, pin, outcome);
    };
    QCoro::Task<Outcome> running = ceremony(m_exchange, m_prompts, m_timeout, std::move(exchange));
    const Outcome outcome = co_await std::move(running);
    // The path comes from the outcome and transports() is static: this object may be gone by now.
    co_return CredentialResponse{outcome.credentialID, outcome.authenticatorData,
                                 transports(outcome.path, outcome.transports)};
}

} // namespace corvane::platform::passkeys
