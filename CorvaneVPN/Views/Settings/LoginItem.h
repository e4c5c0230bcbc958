#pragma once

#include <QString>

#include <exception>

namespace corvane {

// Whether the application starts when the person logs in. Throws LoginItemError when the change
// could not be made.
class LoginItem {
public:
    // The autostart entry starts the application with this argument; nothing else passes it.
    static constexpr const char* argument = "--login-item";

    virtual ~LoginItem() = default;
    virtual bool isEnabled() const = 0;
    virtual void setEnabled(bool enabled) = 0;
};

struct LoginItemError : std::exception {
    const char* what() const noexcept override { return "the login item could not be changed"; }
};

// The desktop's autostart entry in the user's configuration folder (XDG autostart): writing it
// starts the program at login, removing it stops that.
class AutostartLoginItem final : public LoginItem {
public:
    // The entry under `configFolder`/autostart, starting `program`.
    AutostartLoginItem(QString configFolder, QString program);
    // The user's configuration folder and this program.
    AutostartLoginItem();

    bool isEnabled() const override;
    void setEnabled(bool enabled) override;
    QString entryPath() const;

    static inline const QString fileName = QStringLiteral("corvanevpn.desktop");

private:
    QString m_configFolder;
    QString m_program;
};

} // namespace corvane
