#pragma once

#include "Passkeys/SecurityKey.h"

#include <QPointer>
#include <QWidget>

#include <memory>

namespace corvane {

// What the person sees while a security key works: a window asking for the key's PIN when the key
// wants one, and a note to touch the key while it waits. The note goes with the prompter, which
// lives as long as one ceremony.
class SecurityKeyPrompter {
public:
    explicit SecurityKeyPrompter(QWidget* owner);
    ~SecurityKeyPrompter();

    platform::passkeys::SecurityKeyPrompts prompts();

    // The sentence over the PIN field for the tries the key has left (-1 when unknown).
    static QString pinMessage(int triesLeft);

private:
    void showTouchNote();

    QPointer<QWidget> m_owner;
    QPointer<QWidget> m_touchNote;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace corvane
