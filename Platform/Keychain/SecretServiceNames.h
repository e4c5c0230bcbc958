/*
 * Gives the code that talks to the Secret Service one definition of the paths, interfaces,
 * algorithms and errors it uses. SecretSession.cpp opens its session at servicePath, offering
 * encryptedAlgorithm first and plainAlgorithm after errorNotSupported, and takes errorNoSession as
 * the sign of a session the service has dropped.
 */
#pragma once

#include <QString>

// The names of the freedesktop Secret Service protocol.
namespace corvane::platform::keychain::names {

inline const QString service = QStringLiteral("org.freedesktop.secrets");
inline const QString servicePath = QStringLiteral("/org/freedesktop/secrets");
inline const QString serviceInterface = QStringLiteral("org.freedesktop.Secret.Service");
inline const QString collectionInterface = QStringLiteral("org.freedesktop.Secret.Collection");
inline const QString itemInterface = QStringLiteral("org.freedesktop.Secret.Item");
inline const QString sessionInterface = QStringLiteral("org.freedesktop.Secret.Session");
inline const QString promptInterface = QStringLiteral("org.freedesktop.Secret.Prompt");
inline const QString propertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");

inline const QString itemLabel = QStringLiteral("org.freedesktop.Secret.Item.Label");
inline const QString itemAttributes = QStringLiteral("org.freedesktop.Secret.Item.Attributes");
// The path for "no object": no prompt needed, no collection under an alias.
inline const QString noObject = QStringLiteral("/");

// The name binds both ends to one scheme: SessionKeyExchange and SessionKey carry out its group,
// hash, cipher and padding, so it can't change without them.
inline const QString encryptedAlgorithm = QStringLiteral("dh-ietf1024-sha256-aes128-cbc-pkcs7");
inline const QString plainAlgorithm = QStringLiteral("plain");

// SecretSession.cpp compares error names as whole strings, so one changed letter would leave a
// case unrecognised.
inline const QString errorIsLocked = QStringLiteral("org.freedesktop.Secret.Error.IsLocked");
inline const QString errorNoSuchObject = QStringLiteral("org.freedesktop.Secret.Error.NoSuchObject");
inline const QString errorNoSession = QStringLiteral("org.freedesktop.Secret.Error.NoSession");
inline const QString errorAlreadyExists = QStringLiteral("org.freedesktop.Secret.Error.AlreadyExists");
inline const QString errorNotSupported = QStringLiteral("org.freedesktop.DBus.Error.NotSupported");

} // namespace corvane::platform::keychain::names
