/*
 * Redirects Qt's message handler into a list for the lifetime of one object. The handler is a
 * plain function without an object, so it finds the list through a static pointer; therefore only
 * one capture may live at a time. Messages are not passed on to the previous handler meanwhile.
 */
#pragma once

#include <QLoggingCategory>
#include <QString>
#include <QStringList>

namespace corvane::test {

// Collects every line logged under the system's categories while it lives, as "category message".
class LogCapture {
public:
    LogCapture() {
        // Set before the handler is installed, because handle() follows the pointer unchecked; the
        // destructor clears it last for the same reason.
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
    // The lines of one category, without the category.
    QStringList linesOf(const QString& category) const {
        QStringList out;
        // The space keeps a category from matching a longer one: "a.b" doesn't take the lines of
        // "a.bc".
        const QString prefix = category + QLatin1Char(' ');
        for (const QString& line : m_lines)
            if (line.startsWith(prefix))
                out.append(line.mid(prefix.size()));
        return out;
    }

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
