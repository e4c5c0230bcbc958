#pragma once

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>

#include <exception>
#include <functional>
#include <optional>

namespace corvane {

// The actions a billing sheet starts: busy while any of them runs, and the text of the last one
// that failed. Actions may overlap (a receipt's save while a plan change runs): the sheet stays
// busy until the last of them has ended, not the first. An action is not tied to the sheet: it
// runs to its end even when the sheet and this object have gone. Main thread only.
class SheetActions final : public QObject {
    Q_OBJECT
public:
    using Action = std::function<QCoro::Task<>()>;

    // The fallback words any failure that is not the service's own refusal.
    explicit SheetActions(QString fallback, QObject* parent = nullptr);

    bool busy() const { return m_running > 0; }
    const std::optional<QString>& message() const { return m_message; }

    // Clears the message and starts the action; returns at once. A failure becomes the message.
    void run(Action action);

Q_SIGNALS:
    void busyChanged();
    void messageChanged();

private:
    static QCoro::Task<> perform(Action action, QPointer<SheetActions> self);
    void finished(std::exception_ptr failure);
    void setMessage(std::optional<QString> value);

    QString m_fallback;
    int m_running = 0;
    std::optional<QString> m_message;
};

} // namespace corvane
