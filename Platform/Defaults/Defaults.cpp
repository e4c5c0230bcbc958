#include "Defaults/Defaults.h"

#include "Bundle/Bundle.h"
#include "Log/Logger.h"
#include "Json/IntegerRange.h"

#include <QCoreApplication>
#include <QCoroTimer>
#include <QDataStream>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLockFile>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QThreadPool>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include <cstdio>
#include <memory>
#include <utility>

namespace corvane::platform {

namespace {

constexpr quint32 kMagic = 0x43564446; // "CVDF"
constexpr quint32 kFormatVersion = 1;
const QString kDefaultIdentifier = QStringLiteral("com.hollin.corvanevpn");

const Logger& log() {
    static const Logger logger(QStringLiteral("com.hollin.corvanevpn"), QStringLiteral("defaults"));
    return logger;
}

bool isPlainName(const QString& name) {
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) &&
           !name.startsWith(QLatin1Char('.'));
}

struct Registry {
    QMutex mutex;
    QHash<QString, std::shared_ptr<Defaults>> suites; // by file path
};

void synchronizeAll();

Registry& registry() {
    // The logger is made first so that it outlives the suites, which may still log as they go.
    log();
    static Registry instance;
    // Every pending change reaches the disk while the application object goes, before the process
    // tears down what a flush on the writer thread still uses.
    static const bool flushesOnQuit = (qAddPostRoutine(synchronizeAll), true);
    Q_UNUSED(flushesOnQuit);
    return instance;
}

QString suitePath(const QString& suiteName) {
    return QDir(Defaults::storageDirectory()).filePath(suiteName + QStringLiteral(".defaults"));
}

// The file is read back value by value, taking only the property-list types that encode() writes:
// Qt's own reader takes any type it knows, and some of those readers trust the lengths a damaged
// file gives them. Nesting is bounded so that a file can't run the reader out of stack.
constexpr int kMaxNesting = 64;

std::optional<QVariant> readValue(QDataStream& in, int nesting);

bool readCount(QDataStream& in, quint32& count) {
    in >> count;
    // Larger counts have an extended form that no settings file needs.
    return in.status() == QDataStream::Ok && count < 0xfffffffeu;
}

std::optional<QVariantList> readList(QDataStream& in, int nesting) {
    quint32 count = 0;
    if (!readCount(in, count))
        return std::nullopt;
    QVariantList list;
    for (quint32 i = 0; i < count; ++i) {
        std::optional<QVariant> value = readValue(in, nesting + 1);
        if (!value)
            return std::nullopt;
        list.append(std::move(*value));
    }
    return list;
}

std::optional<QVariantMap> readMap(QDataStream& in, int nesting) {
    quint32 count = 0;
    if (!readCount(in, count))
        return std::nullopt;
    QVariantMap map;
    for (quint32 i = 0; i < count; ++i) {
        QString key;
        in >> key;
        std::optional<QVariant> value = readValue(in, nesting + 1);
        if (in.status() != QDataStream::Ok || !value)
            return std::nullopt;
        map.insert(key, std::move(*value));
    }
    return map;
}

template <typename T> std::optional<QVariant> readPlain(QDataStream& in) {
    T value{};
    in >> value;
    if (in.status() != QDataStream::Ok)
        return std::nullopt;
    return QVariant::fromValue(value);
}

std::optional<QVariant> readValue(QDataStream& in, int nesting) {
    if (nesting > kMaxNesting)
        return std::nullopt;
    // A variant is its type, whether it is null, then its value.
    quint32 type = 0;
    qint8 isNull = 0;
    in >> type >> isNull;
    if (in.status() != QDataStream::Ok)
        return std::nullopt;
    switch (type) {
    case QMetaType::Bool:
        return readPlain<bool>(in);
    case QMetaType::LongLong:
        return readPlain<qint64>(in);
    case QMetaType::Double:
        return readPlain<double>(in);
    case QMetaType::QString:
        return readPlain<QString>(in);
    case QMetaType::QByteArray:
        return readPlain<QByteArray>(in);
    case QMetaType::QDateTime:
        return readPlain<QDateTime>(in);
    case QMetaType::QVariantList:
        if (auto list = readList(in, nesting))
            return QVariant(std::move(*list));
        return std::nullopt;
    case QMetaType::QVariantMap:
        if (auto map = readMap(in, nesting))
            return QVariant(std::move(*map));
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

std::optional<QVariantMap> decode(const QByteArray& bytes) {
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_6_4);
    quint32 magic = 0, version = 0;
    in >> magic >> version;
    if (magic != kMagic || version != kFormatVersion)
        return std::nullopt;
    std::optional<QVariantMap> values = readMap(in, 0);
    if (!values || in.status() != QDataStream::Ok)
        return std::nullopt;
    return values;
}

QByteArray encode(const QVariantMap& values) {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_4);
    out << kMagic << kFormatVersion << values;
    return bytes;
}

// The thread that writes every suite's file, one flush after another. Never destroyed: suites
// that live until the end of the program flush from their destructors.
QThreadPool& writer() {
    static QThreadPool* pool = [] {
        auto* made = new QThreadPool;
        made->setMaxThreadCount(1);
        return made;
    }();
    return *pool;
}

void synchronizeAll() {
    writer().waitForDone();
    QList<std::shared_ptr<Defaults>> suites;
    {
        auto& reg = registry();
        QMutexLocker lock(&reg.mutex);
        suites = reg.suites.values();
    }
    for (const auto& suite : suites)
        suite->synchronize();
}

// The suite's values on disk; empty when there is no file or it cannot be read.
QVariantMap readFile(const QString& path, const QString& suiteName) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    if (auto decoded = decode(file.readAll()))
        return std::move(*decoded);
    log().error("Unreadable settings file for suite %1", {publicValue(suiteName)});
    return {};
}

// Replaces the suite's file atomically with one holding `values`, private to the user.
bool writeFile(const QString& path, const QVariantMap& values) {
    const QFileInfo info(path);
    QDir dir = info.dir();
    if (!dir.exists() && !dir.mkpath(QStringLiteral(".")))
        return false;
    QFile::setPermissions(dir.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    // QTemporaryFile is created 0600; renaming it over the suite file replaces it atomically.
    QTemporaryFile temp(path + QStringLiteral(".XXXXXX"));
    temp.setAutoRemove(true);
    if (!temp.open())
        return false;
    const QByteArray bytes = encode(values);
    if (temp.write(bytes) != bytes.size() || !temp.flush())
        return false;
    ::fsync(temp.handle());
    if (std::rename(QFile::encodeName(temp.fileName()).constData(), QFile::encodeName(path).constData()) != 0)
        return false;
    temp.setAutoRemove(false);
    return true;
}

void applyChanges(QVariantMap& values, const QMap<QString, std::optional<QVariant>>& changes) {
    for (auto it = changes.begin(); it != changes.end(); ++it) {
        if (it.value())
            values.insert(it.key(), *it.value());
        else
            values.remove(it.key());
    }
}

} // namespace

Defaults::Defaults(QString suiteName, QString filePath)
    : m_suiteName(std::move(suiteName)), m_filePath(std::move(filePath)) {}

Defaults::~Defaults() {
    // A flush queued for this suite must not outlive it.
    writer().waitForDone();
    flushPending();
}

QString Defaults::storageDirectory() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("CorvaneVPN"));
}

Defaults& Defaults::standard() {
    const QString name = Bundle::main().bundleIdentifier().value_or(kDefaultIdentifier);
    Defaults* defaults = suite(isPlainName(name) ? name : kDefaultIdentifier);
    return *defaults;
}

Defaults* Defaults::suite(const QString& suiteName) {
    if (!isPlainName(suiteName))
        return nullptr;
    auto& reg = registry();
    QMutexLocker lock(&reg.mutex);
    // Held by its file, not its name: where the storage folder has moved since (a new home), the
    // suite is the one there, as every other process that opens it now finds it.
    const QString path = suitePath(suiteName);
    auto& slot = reg.suites[path];
    if (!slot)
        slot = std::make_shared<Defaults>(suiteName, path);
    return slot.get();
}

void Defaults::removePersistentDomain(const QString& suiteName) {
    if (Defaults* defaults = suite(suiteName))
        defaults->clear();
}

Defaults::FileStamp Defaults::currentStamp() const {
    struct stat st {};
    if (::stat(QFile::encodeName(m_filePath).constData(), &st) != 0)
        return {};
    return {qint64(st.st_ino), qint64(st.st_size),
            qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

bool Defaults::refreshLocked() const {
    const FileStamp stamp = currentStamp();
    if (stamp == m_stamp)
        return false;
    const QVariantMap before = effectiveLocked();
    m_values = readFile(m_filePath, m_suiteName);
    m_stamp = stamp;
    return effectiveLocked() != before;
}

QVariantMap Defaults::effectiveLocked() const {
    QVariantMap values = m_values;
    applyChanges(values, m_flushing);
    applyChanges(values, m_pending);
    return values;
}

bool Defaults::writeLocked(const QVariantMap& values) {
    if (!writeFile(m_filePath, values))
        return false;
    m_values = values;
    m_stamp = currentStamp();
    return true;
}

void Defaults::change(const QString& key, const std::optional<QVariant>& value) {
    bool differs = false;
    {
        QMutexLocker lock(&m_mutex);
        refreshLocked();
        const QVariantMap before = effectiveLocked();
        m_pending.insert(key, value);
        const auto it = before.constFind(key);
        const std::optional<QVariant> old = it == before.constEnd() ? std::nullopt : std::optional(*it);
        differs = old != value;
    }
    writer().start([this] { flushPending(); });
    if (differs)
        Q_EMIT changed();
}

void Defaults::flushPending() {
    QMutexLocker flushing(&m_flushMutex);
    {
        QMutexLocker lock(&m_mutex);
        if (m_pending.isEmpty())
            return;
        m_flushing = std::exchange(m_pending, {});
    }
    QDir().mkpath(QFileInfo(m_filePath).path());
    QLockFile fileLock(lockPath());
    fileLock.setStaleLockTime(10000);
    if (fileLock.tryLock(int(lockWait.count()))) {
        writeFlushingHeld();
        return;
    }
    log().error("Settings suite %1 stayed locked; the change is dropped", {publicValue(m_suiteName)});
    QMutexLocker lock(&m_mutex);
    m_flushing.clear();
}

void Defaults::writePendingHeld() {
    {
        QMutexLocker lock(&m_mutex);
        if (m_pending.isEmpty())
            return;
        m_flushing = std::exchange(m_pending, {});
    }
    writeFlushingHeld();
}

void Defaults::writeFlushingHeld() {
    // Start from what is on disk now, so that another process's changes to other keys stay.
    const QVariantMap onDisk = readFile(m_filePath, m_suiteName);
    QVariantMap values = onDisk;
    {
        QMutexLocker lock(&m_mutex);
        applyChanges(values, m_flushing);
    }
    const bool wrote = values == onDisk || writeFile(m_filePath, values);
    if (!wrote)
        log().error("Couldn't write settings suite %1", {publicValue(m_suiteName)});
    QMutexLocker lock(&m_mutex);
    if (wrote) {
        m_values = values;
        m_stamp = currentStamp();
    }
    m_flushing.clear();
}

bool Defaults::tryHolding(const std::function<void()>& work) {
    // The writer thread holds the flush mutex while it waits for the file lock: never wait for it.
    if (!m_flushMutex.tryLock())
        return false;
    const auto release = qScopeGuard([this] { m_flushMutex.unlock(); });
    QDir().mkpath(QFileInfo(m_filePath).path());
    QLockFile fileLock(lockPath());
    fileLock.setStaleLockTime(10000);
    if (!fileLock.tryLock(0))
        return false;
    work();
    return true;
}

namespace {

// Between two tries for a suite that another process (or this one's writer) holds.
constexpr std::chrono::milliseconds lockRetryPause{10};

} // namespace

QCoro::Task<bool> Defaults::whenFree(std::function<void()> work, std::chrono::milliseconds wait) {
    const QDeadlineTimer deadline(wait);
    // A free suite is settled at once, without a turn of the event loop.
    while (!tryHolding(work)) {
        if (deadline.hasExpired())
            co_return false;
        co_await QCoro::sleepFor(lockRetryPause);
    }
    co_return true;
}

void Defaults::synchronize() {
    flushPending();
}

QCoro::Task<bool> Defaults::synchronizeWhenFree(std::chrono::milliseconds wait) {
    std::function<void()> write = [this] { writePendingHeld(); };
    QCoro::Task<bool> writing = whenFree(std::move(write), wait);
    const bool wrote = co_await std::move(writing);
    if (!wrote) {
        log().notice("Settings suite %1 is busy; its changes are left to the writer",
                     {publicValue(m_suiteName)});
        writer().start([this] { flushPending(); });
    }
    co_return wrote;
}

std::optional<QVariant> Defaults::takeHeld(const QString& key, bool& took) {
    // What this process changed before goes first, so that the step below sees it on disk.
    writePendingHeld();
    QMutexLocker lock(&m_mutex);
    // Start from what is on disk now, so that another process's changes to other keys stay.
    refreshLocked();
    QVariantMap values = m_values;
    const auto it = values.constFind(key);
    if (it == values.constEnd())
        return std::nullopt;
    const QVariant previous = *it;
    values.remove(key);
    if (!writeLocked(values)) {
        log().error("Couldn't write settings suite %1", {publicValue(m_suiteName)});
        // The value stays where it was, so nobody took it.
        return std::nullopt;
    }
    took = true;
    return previous;
}

std::optional<QVariant> Defaults::takeObject(const QString& key) {
    std::optional<QVariant> previous;
    bool took = false;
    {
        QMutexLocker flushing(&m_flushMutex);
        QDir().mkpath(QFileInfo(m_filePath).path());
        QLockFile fileLock(lockPath());
        fileLock.setStaleLockTime(10000);
        if (!fileLock.tryLock(int(lockWait.count()))) {
            log().error("Settings suite %1 stayed locked; nothing was taken", {publicValue(m_suiteName)});
            return std::nullopt;
        }
        previous = takeHeld(key, took);
    }
    if (took)
        Q_EMIT changed();
    return previous;
}

QCoro::Task<std::optional<QVariant>> Defaults::takeObjectWhenFree(QString key,
                                                                  std::chrono::milliseconds wait) {
    std::optional<QVariant> previous;
    bool took = false;
    std::function<void()> take = [this, &key, &previous, &took] { previous = takeHeld(key, took); };
    QCoro::Task<bool> taking = whenFree(std::move(take), wait);
    const bool held = co_await std::move(taking);
    if (!held) {
        log().error("Settings suite %1 stayed locked; nothing was taken", {publicValue(m_suiteName)});
        co_return std::nullopt;
    }
    if (took)
        Q_EMIT changed();
    co_return std::optional<QVariant>(previous);
}

void Defaults::clear() {
    {
        // A flush on its way would bring the removed values back.
        QMutexLocker flushing(&m_flushMutex);
        QMutexLocker lock(&m_mutex);
        m_pending.clear();
        QLockFile fileLock(lockPath());
        fileLock.tryLock(int(lockWait.count()));
        QFile::remove(m_filePath);
        m_values.clear();
        m_stamp = currentStamp();
    }
    Q_EMIT changed();
}

std::optional<QVariant> Defaults::object(const QString& key) const {
    bool changedOnDisk = false;
    std::optional<QVariant> result;
    {
        QMutexLocker lock(&m_mutex);
        changedOnDisk = refreshLocked();
        if (auto it = m_pending.constFind(key); it != m_pending.constEnd())
            result = *it;
        else if (auto flushing = m_flushing.constFind(key); flushing != m_flushing.constEnd())
            result = *flushing;
        else if (auto stored = m_values.constFind(key); stored != m_values.constEnd())
            result = *stored;
    }
    if (changedOnDisk)
        Q_EMIT const_cast<Defaults*>(this)->changed();
    return result;
}

QVariantMap Defaults::dictionaryRepresentation() const {
    QMutexLocker lock(&m_mutex);
    refreshLocked();
    return effectiveLocked();
}

std::optional<QString> Defaults::string(const QString& key) const {
    const auto value = object(key);
    if (!value)
        return std::nullopt;
    switch (value->typeId()) {
    case QMetaType::QString:
        return value->toString();
    case QMetaType::Bool:
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::Double:
        return value->toString();
    default:
        return std::nullopt;
    }
}

std::optional<QByteArray> Defaults::data(const QString& key) const {
    const auto value = object(key);
    if (!value || value->typeId() != QMetaType::QByteArray)
        return std::nullopt;
    return value->toByteArray();
}

std::optional<QDateTime> Defaults::date(const QString& key) const {
    const auto value = object(key);
    if (!value || value->typeId() != QMetaType::QDateTime)
        return std::nullopt;
    return value->toDateTime().toUTC();
}

std::optional<QVariantList> Defaults::array(const QString& key) const {
    const auto value = object(key);
    if (!value || value->typeId() != QMetaType::QVariantList)
        return std::nullopt;
    return value->toList();
}

std::optional<QVariantMap> Defaults::dictionary(const QString& key) const {
    const auto value = object(key);
    if (!value || value->typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    return value->toMap();
}

bool Defaults::boolean(const QString& key) const {
    const auto value = object(key);
    if (!value)
        return false;
    switch (value->typeId()) {
    case QMetaType::Bool:
        return value->toBool();
    case QMetaType::Int:
    case QMetaType::LongLong:
        return value->toLongLong() != 0;
    case QMetaType::Double:
        return value->toDouble() != 0.0;
    case QMetaType::QString: {
        const QString text = value->toString().toLower();
        return text == QStringLiteral("true") || text == QStringLiteral("yes") || text.toLongLong() != 0;
    }
    default:
        return false;
    }
}

qint64 Defaults::integer(const QString& key) const {
    const auto value = object(key);
    if (!value)
        return 0;
    switch (value->typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::LongLong:
        return value->toLongLong();
    case QMetaType::Double:
        // A number that fits no integer reads as none, like text that is no number.
        return truncatedInteger(value->toDouble()).value_or(0);
    case QMetaType::QString:
        return value->toString().toLongLong();
    default:
        return 0;
    }
}

double Defaults::doubleValue(const QString& key) const {
    const auto value = object(key);
    if (!value)
        return 0.0;
    switch (value->typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double:
        return value->toDouble();
    case QMetaType::QString:
        return value->toString().toDouble();
    default:
        return 0.0;
    }
}

bool Defaults::isPropertyList(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Double:
    case QMetaType::QString:
    case QMetaType::QByteArray:
    case QMetaType::QDateTime:
        return true;
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
        const QVariantList list = value.toList();
        return std::all_of(list.begin(), list.end(), [](const QVariant& v) { return isPropertyList(v); });
    }
    case QMetaType::QVariantMap: {
        const QVariantMap map = value.toMap();
        return std::all_of(map.begin(), map.end(), [](const QVariant& v) { return isPropertyList(v); });
    }
    default:
        return false;
    }
}

namespace {

// Integers are stored as 64-bit and lists as variant lists, so that a value reads back as it was
// written whatever Qt type carried it in.
QVariant normalised(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
        return QVariant::fromValue(value.toLongLong());
    case QMetaType::QDateTime:
        return value.toDateTime().toUTC();
    case QMetaType::QStringList:
    case QMetaType::QVariantList: {
        QVariantList out;
        for (const QVariant& v : value.toList())
            out.append(normalised(v));
        return out;
    }
    case QMetaType::QVariantMap: {
        QVariantMap out;
        const QVariantMap map = value.toMap();
        for (auto it = map.begin(); it != map.end(); ++it)
            out.insert(it.key(), normalised(it.value()));
        return out;
    }
    default:
        return value;
    }
}

} // namespace

bool Defaults::set(const QVariant& value, const QString& key) {
    if (!value.isValid()) {
        removeObject(key);
        return true;
    }
    if (!isPropertyList(value)) {
        log().error("Refused a value that is no property list for key %1", {publicValue(key)});
        return false;
    }
    change(key, normalised(value));
    return true;
}

void Defaults::removeObject(const QString& key) {
    change(key, std::nullopt);
}

} // namespace corvane::platform
