#pragma once

#include <QLoggingCategory>
#include <QStringList>

namespace corvane::test {

// Every message logged while it exists, at every level of this program's categories, as
// "<category> <message>".
class LogCapture {
public:
    LogCapture() {
        s_lines = &m_lines;
        QLoggingCategory::setFilterRules(QStringLiteral("com.hollin.*=true"));
        m_previous = qInstallMessageHandler(&LogCapture::handle);
    }
    ~LogCapture() {
        qInstallMessageHandler(m_previous);
        QLoggingCategory::setFilterRules(QString());
        s_lines = nullptr;
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const QStringList& lines() const { return m_lines; }

private:
    static void handle(QtMsgType, const QMessageLogContext& context, const QString& message) {
        s_lines->append(QString::fromLatin1(context.category ? context.category : "") + QLatin1Char(' ') +
                        message);
    }

    static inline QStringList* s_lines = nullptr;
    QStringList m_lines;
    QtMessageHandler m_previous = nullptr;
};

} // namespace corvane::test
