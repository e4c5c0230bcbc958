#pragma once

#include <QString>
#include <QStringList>

namespace corvane::test {

// The last steps of a walk, printed when it fails, also when a sanitizer or an uncaught exception
// ends the process, so that the fault can be replayed from the seed.
class StepLog {
public:
    explicit StepLog(QString heading);
    ~StepLog();
    StepLog(const StepLog&) = delete;
    StepLog& operator=(const StepLog&) = delete;

    void add(const QString& step);
    // Writes the heading and the kept steps to standard error.
    void print() const;

private:
    static constexpr int kept = 40;
    QString m_heading;
    QStringList m_steps;
};

} // namespace corvane::test
