#pragma once

#include <QDateTime>
#include <QMap>
#include <QMutex>
#include <QObject>
#include <QVariant>

#include <QCoroTask>

#include <chrono>
#include <functional>
#include <optional>

namespace corvane::platform {

// Property-list settings in named suites: the standard suite of the program and the app-group
// suites shared with the widget host. One file per suite under the user's configuration folder,
// read again whenever another process replaced it, written under a lock by atomic replacement.
//
// Threading: a suite may be read and written from any thread; its mutex guards the values in
// memory and is never held while waiting for another process. set() and removeObject() change the
// values in memory at once and leave the file to a writer thread of this process, which writes
// what changed since its last turn in one go, so a caller never waits for the disk or another
// process's lock. takeObject() and synchronize() do wait: they settle the file before they return,
// for threads that may block. On the main thread, takeObjectWhenFree() and synchronizeWhenFree()
// settle it the same way but try the lock while the event loop turns; they resume on that thread,
// and the suite must outlive them (the shared suites live as long as the program). changed() is
// emitted on the thread that made or saw the change.
class Defaults : public QObject {
    Q_OBJECT
public:
    // How long settling the file waits for another process's hold on it.
    static constexpr std::chrono::milliseconds lockWait{5000};

    // The suite file lives at `filePath`; prefer standard() and suite().
    Defaults(QString suiteName, QString filePath);
    // Writes what is still pending.
    ~Defaults() override;

    // The program's own suite, named after the main bundle's identifier.
    static Defaults& standard();
    // The shared instance of a named suite in the storage folder of now; nullptr for a name that
    // is empty or not a plain name.
    static Defaults* suite(const QString& suiteName);
    // Removes every value of a suite, on disk and in this process.
    static void removePersistentDomain(const QString& suiteName);
    // The folder that holds the suite files.
    static QString storageDirectory();

    QString suiteName() const { return m_suiteName; }
    QString filePath() const { return m_filePath; }

    // The stored value, absent when the key was never set.
    std::optional<QVariant> object(const QString& key) const;
    std::optional<QString> string(const QString& key) const;
    std::optional<QByteArray> data(const QString& key) const;
    std::optional<QDateTime> date(const QString& key) const;
    std::optional<QVariantList> array(const QString& key) const;
    std::optional<QVariantMap> dictionary(const QString& key) const;
    // Typed readers: false, 0 and 0.0 when the key is missing or holds something else.
    bool boolean(const QString& key) const;
    qint64 integer(const QString& key) const;
    double doubleValue(const QString& key) const;

    // Stores a property-list value (Boolean, integer, double, text, bytes, date, list, map);
    // an invalid QVariant removes the key. Returns false for a value that is no property list.
    bool set(const QVariant& value, const QString& key);
    void removeObject(const QString& key);
    // Reads and removes a key in one step under the suite's lock, so that a value another process
    // stores meanwhile is neither lost nor read twice; what this process changed before goes to
    // the file first. Absent when the key was not set, or when the lock stayed held past lockWait
    // (then nothing is taken).
    std::optional<QVariant> takeObject(const QString& key);
    // The same without blocking the thread: while the suite is busy the event loop runs between
    // tries, for at most `wait`.
    QCoro::Task<std::optional<QVariant>> takeObjectWhenFree(QString key,
                                                            std::chrono::milliseconds wait = lockWait);
    QVariantMap dictionaryRepresentation() const;
    // Writes every pending change to the file now and waits for it; changes that could not reach
    // the file within lockWait are dropped.
    void synchronize();
    // The pending changes on disk without blocking the thread, trying as takeObjectWhenFree()
    // does. False when the lock stayed held past `wait`: the changes are then left to the writer.
    QCoro::Task<bool> synchronizeWhenFree(std::chrono::milliseconds wait = lockWait);

    static bool isPropertyList(const QVariant& value);

Q_SIGNALS:
    // A value of this suite changed, by this process or (seen on the next read) by another one.
    void changed();

private:
    struct FileStamp {
        qint64 inode = -1;
        qint64 size = -1;
        qint64 modifiedNs = -1;
        bool operator==(const FileStamp&) const = default;
    };

    // A key's pending value; absent means "remove".
    using Changes = QMap<QString, std::optional<QVariant>>;

    FileStamp currentStamp() const;
    // Records a change in memory and hands the file to the writer; emits changed() when the value
    // read back differs.
    void change(const QString& key, const std::optional<QVariant>& value);
    // The values as this process sees them: the file's, then the changes on their way to it.
    QVariantMap effectiveLocked() const;
    // Writes the pending changes over what is on disk now; runs on the writer or in synchronize().
    void flushPending();
    // Runs `work` holding this suite's flush mutex and file lock, if both are free now.
    bool tryHolding(const std::function<void()>& work);
    // Runs `work` as tryHolding() does, trying again while the event loop turns; false after `wait`.
    QCoro::Task<bool> whenFree(std::function<void()> work, std::chrono::milliseconds wait);
    // With both held: the pending changes, then the changes being flushed, written over the file.
    void writePendingHeld();
    void writeFlushingHeld();
    // With both held: the pending changes written, then `key` removed from the file. Sets `took`
    // when the file changed.
    std::optional<QVariant> takeHeld(const QString& key, bool& took);
    // Reloads the cached values when the file on disk is not the one last read; caller holds m_mutex.
    bool refreshLocked() const;
    bool writeLocked(const QVariantMap& values);
    QString lockPath() const { return m_filePath + QStringLiteral(".lock"); }
    void clear();

    QString m_suiteName;
    QString m_filePath;
    mutable QMutex m_mutex;
    mutable QVariantMap m_values;
    mutable FileStamp m_stamp;
    Changes m_pending;  // not yet taken by a flush
    Changes m_flushing; // being written now
    // Serialises the flushes of this suite, whichever thread runs them.
    QMutex m_flushMutex;
};

} // namespace corvane::platform
