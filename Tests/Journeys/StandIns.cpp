#include "StandIns.h"
#include "StandInPaths/StandInPaths.h"

#include <QFile>
#include <QTest>

namespace corvane::test {

namespace {

constexpr int timeoutMs = 15000;

} // namespace

StandInProcess::StandInProcess(const QString& program, const QStringList& arguments) {
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QObject::connect(&m_process, &QProcess::readyReadStandardOutput, [this] {
        while (m_process.canReadLine())
            m_lines.append(m_process.readLine().trimmed());
    });
    m_process.start(program, arguments);
}

StandInProcess::~StandInProcess() {
    // m_lines is destroyed before m_process, and the wait below can still deliver output, so the
    // handler that fills m_lines has to go first.
    m_process.disconnect();
    m_process.kill();
    m_process.waitForFinished(timeoutMs);
}

std::optional<QString> StandInProcess::nextLine(const QByteArray& prefix) {
    std::optional<QString> found;
    const bool came = QTest::qWaitFor(
        [&] {
            // Lines that don't match are dropped, so callers must ask for lines in the order they
            // are printed.
            while (!m_lines.isEmpty()) {
                const QByteArray line = m_lines.takeFirst();
                if (line.startsWith(prefix)) {
                    found = QString::fromUtf8(line.mid(prefix.size()));
                    return true;
                }
            }
            // A process that has ended stops the wait early, with nothing found.
            return m_process.state() == QProcess::NotRunning;
        },
        timeoutMs);
    return came ? found : std::nullopt;
}

void StandInProcess::write(const QByteArray& line) {
    m_process.write(line + '\n');
}

DevService::DevService(const QStringList& flags) : m_process(development::serviceProgram(), flags) {
    // Its first line names the address it listens on.
    if (const std::optional<QString> address = m_process.nextLine("listening on "))
        m_baseURL = QUrl(*address);
}

QString DevService::signInCode(const QString& email) {
    return m_process.nextLine("sign-in code for " + email.toUtf8() + ": ").value_or(QString());
}

bool DevService::control(const QString& line) {
    m_process.write(line.toUtf8());
    return m_process.nextLine("ok " + line.toUtf8()).has_value();
}

// m_dir is declared before m_process, so the journal's directory exists when the process starts
// and is removed only after it was killed.
TunnelExtension::TunnelExtension(const QString& extensionID, const QStringList& flags)
    : m_process(development::tunnelExtensionProgram(),
                QStringList{QStringLiteral("--extension-id"), extensionID, QStringLiteral("--journal"),
                            m_dir.filePath(QStringLiteral("journal"))} +
                    flags) {
    // It prints one line once it listens.
    m_ready = m_process.nextLine("ready").has_value();
}

QStringList TunnelExtension::journal() const {
    QFile file(m_dir.filePath(QStringLiteral("journal")));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace corvane::test
