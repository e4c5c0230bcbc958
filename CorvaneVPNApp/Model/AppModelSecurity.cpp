/*
 * Runs the account's security actions and its data export: second factors, recovery codes,
 * signed-in sessions, and the file with the person's data. Most actions take a SessionTicket
 * before the first wait and change the model afterwards only while that ticket is current. Issued
 * recovery codes go back to the caller even if the session has ended, while the model is given
 * just their number. The export is written into a folder of the owner's own, and the same folder
 * is emptied of earlier exports.
 */
#include "Model/AppModel.h"

#include "Model/FailureLog.h"

#include "Facade/CorvaneVPNAPI.h"
#include "Facade/Session/SessionError.h"
#include "Problems/APIProblem.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>

namespace corvane {

namespace {

// In Unix terms this is 0700, and the file's set below is 0600. The folder needs the execute bit,
// without which its owner could not open files inside it.
constexpr QFileDevice::Permissions ownerOnlyFolder =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
constexpr QFileDevice::Permissions ownerOnlyFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// Stands for a failure at any step of writing the export, from making the folder to the final
// commit; it doesn't tell which one.
struct ExportWriteFailed final : std::exception {
    const char* what() const noexcept override { return "the data export could not be written"; }
};

} // namespace

// As with the profile actions, a reply for a session that has ended is dropped.

QCoro::Task<> AppModel::removeFactor(MfaFactor factor) {
    const QPointer<AppModel> self(this);
    co_await m_api->removeMfaFactor(factor.id);
    if (self)
        co_await reloadAccount();
}

// Once the service has issued the codes they are returned in every case: neither an ended session
// nor a failed overview may lose them.
QCoro::Task<QStringList> AppModel::regenerateRecoveryCodes() {
    const QPointer<AppModel> self(this);
    const SessionTicket session = sessionTicket();
    const QStringList codes = co_await m_api->regenerateRecoveryCodes();
    if (!session.isCurrent())
        co_return codes;
    // Set before the overview is fetched, so that the size is right even if that request fails.
    setRecoveryCodeSetSize(codes.size());
    try {
        MfaOverview overview = co_await m_api->getMfa();
        if (session.isCurrent())
            setMfa(std::move(overview));
    } catch (...) {
        noteFailure(QStringLiteral("two-factor overview after new recovery codes"));
    }
    co_return codes;
}

QCoro::Task<QStringList> AppModel::confirmTotp(TotpEnrolment enrolment, QString code) {
    const SessionTicket session = sessionTicket();
    const QStringList codes = co_await m_api->confirmTotpEnrolment(std::move(enrolment), std::move(code));
    if (session.isCurrent()) {
        noteIssuedRecoveryCodes(codes, session);
        co_await reloadAccount();
    }
    co_return codes;
}

QCoro::Task<QStringList> AppModel::registerPasskey(QString name, PasskeyRegistration registration) {
    const SessionTicket session = sessionTicket();
    const QStringList codes = co_await m_api->registerPasskey(std::move(registration), std::move(name));
    if (session.isCurrent()) {
        noteIssuedRecoveryCodes(codes, session);
        co_await reloadAccount();
    }
    co_return codes;
}

// A first factor comes with a set of codes; a later one issues none.
void AppModel::noteIssuedRecoveryCodes(const QStringList& codes, const SessionTicket& session) {
    // An empty list leaves the known size alone; setting it to 0 would hide the set issued with
    // the first factor.
    if (!codes.isEmpty() && session.isCurrent())
        setRecoveryCodeSetSize(codes.size());
}

QCoro::Task<> AppModel::revokeSession(SignedInSession session) {
    const QPointer<AppModel> self(this);
    const SessionTicket current = sessionTicket();
    co_await m_api->revokeSession(session.id);
    if (!current.isCurrent())
        co_return;
    // The list is edited where it is instead of being fetched again. An id that is no longer in it
    // removes nothing.
    changeInPlace(m_sessions, &AppModel::sessionsChanged, [&session](QList<SignedInSession>& sessions) {
        sessions.removeIf([&session](const SignedInSession& s) { return s.id == session.id; });
    });
}

QCoro::Task<> AppModel::revokeOtherSessions() {
    const QPointer<AppModel> self(this);
    const SessionTicket session = sessionTicket();
    co_await m_api->revokeOtherSessions();
    if (!session.isCurrent())
        co_return;
    // Stays empty when the request fails, which keeps a failure apart from a list without entries.
    std::optional<QList<SignedInSession>> reloaded;
    try {
        reloaded = co_await m_api->listSessions();
    } catch (...) {
        noteFailure(QStringLiteral("sessions after revoking the others"));
    }
    if (!session.isCurrent())
        co_return;
    if (reloaded) {
        setSessions(std::move(*reloaded));
        co_return;
    }
    // The others were revoked although the new list didn't arrive, so the known list is cut down
    // to the entries marked as current: of three sessions, one of them current, one remains.
    QList<SignedInSession> current;
    for (const SignedInSession& s : m_sessions)
        if (s.isCurrent)
            current.append(s);
    setSessions(std::move(current));
}

QCoro::Task<> AppModel::loadDataExport() {
    const QPointer<AppModel> self(this);
    const SessionTicket session = sessionTicket();
    try {
        std::optional<DataExport> latest = co_await m_api->getDataExport();
        // An answer without an export leaves the known one as it is.
        if (latest && session.isCurrent())
            setDataExport(std::move(latest));
    } catch (...) {
        noteFailure(QStringLiteral("data export"));
    }
}

QCoro::Task<> AppModel::requestDataExport() {
    const QPointer<AppModel> self(this);
    const SessionTicket session = sessionTicket();
    DataExport requested = co_await m_api->requestDataExport();
    if (session.isCurrent())
        setDataExport(std::move(requested));
}

// Both the download and the clean-up ask here, so they work on the same folder, whether the
// platform names one or the default is used.
QString AppModel::exportFolder() const {
    if (!m_platform.exportFolder.isEmpty())
        return m_platform.exportFolder;
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) +
           QStringLiteral("/exports");
}

QCoro::Task<QUrl> AppModel::downloadDataExport() {
    if (!m_dataExport || m_dataExport->status != DataExport::Status::ready)
        throw APIProblem(QStringLiteral("not_ready"), QStringLiteral("Your copy isn't ready yet"), 409);
    // A copy, because m_dataExport may be replaced or cleared while the download runs, and the
    // date is needed after it.
    const DataExport ready = *m_dataExport;
    const QPointer<AppModel> self(this);
    const SessionTicket session = sessionTicket();
    const QByteArray bytes = co_await m_api->downloadDataExport(ready.id);
    // Personal data of an account that is no longer signed in is not written.
    if (!session.isCurrent())
        throw SessionError::signedOut();

    // The day is taken in UTC: an export ready at 23:30 in a zone five hours behind UTC gets the
    // next day's date in its name.
    const QDate date = ready.readyAt.value_or(m_clock->now()).toUTC().date();
    const QString name =
        QStringLiteral("CorvaneVPN data ") + date.toString(Qt::ISODate) + QStringLiteral(".json");
    // The user's own folder, closed to others: the shared temporary folder is readable by all.
    const QString folder = exportFolder();
    // mkpath() also succeeds for a folder that exists already, so the permissions are set each
    // time and not just on creation.
    if (!QDir().mkpath(folder) || !QFile::setPermissions(folder, ownerOnlyFolder))
        throw ExportWriteFailed();
    // The names differ by date, so without this an earlier day's copy would stay beside the new
    // one. It runs after the download, and a failed request therefore leaves the earlier file in
    // place.
    removeDataExportFiles();
    QSaveFile file(folder + QLatin1Char('/') + name);
    // QSaveFile writes to a temporary file and commit() puts it under the final name, so a failed
    // write leaves no partial export there. The permissions are narrowed before the first byte is
    // written.
    if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(ownerOnlyFile) ||
        file.write(bytes) != bytes.size() || !file.commit())
        throw ExportWriteFailed();
    co_return QUrl::fromLocalFile(file.fileName());
}

void AppModel::removeDataExportFiles() const {
    QDir folder(exportFolder());
    if (!folder.exists())
        return;
    // The pattern has to match the name built in downloadDataExport(); other files in the folder
    // are left alone.
    for (const QString& entry : folder.entryList({QStringLiteral("CorvaneVPN data *.json")}, QDir::Files))
        folder.remove(entry);
}

} // namespace corvane
