#pragma once

#include <QString>

#include <QCoroTask>

#include <stdexcept>

namespace corvane::platform::updater {

// Why an update was not installed; the bundle is then exactly as it was.
class UpdateInstallError : public std::runtime_error {
public:
    enum class Kind {
        unpackFailed,  // the archive did not unpack
        wrongContents, // the archive holds no bundle of the announced build
        swapFailed,    // the new bundle could not take the old one's place
    };
    UpdateInstallError(Kind kind, const std::string& what) : std::runtime_error(what), m_kind(kind) {}
    Kind kind() const { return m_kind; }

private:
    Kind m_kind;
};

// Installs a verified archive (a gzip tar holding the bundle folder's contents at its root):
// unpacks it into a sibling of the bundle folder, checks that it is the announced build, then
// swaps the two folders in one step and removes the old one. Any failure before the swap leaves
// the bundle untouched and removes what was unpacked. The unpacking runs while the event loop
// goes on.
QCoro::Task<> installUpdate(QString archivePath, QString bundlePath, QString expectedVersion);

} // namespace corvane::platform::updater
