#pragma once

#include "Kit/Status/StatusPill.h"

#include <QWidget>

#include <functional>

namespace corvane {

class PlainButton;
class Text;

// A full-width tinted strip: a dot in the tone, a message of at most two lines and one text action
// at the trailing end. It keeps no state; `perform` runs on every click of the action. A caller that
// wants it inert disables it.
class NoticeBanner : public QWidget {
    Q_OBJECT
public:
    using Tone = StatusPill::Tone;

    NoticeBanner(const QString& text, Tone tone, const QString& action, std::function<void()> perform,
                 QWidget* parent = nullptr);

    // Another message or action in place; the tone stays.
    void setContent(const QString& text, const QString& action);

    Tone tone() const { return m_tone; }
    Text* message() const { return m_message; }
    PlainButton* actionButton() const { return m_action; }
    // The tinted strip inside the banner's margins.
    QWidget* strip() const { return m_strip; }

private:
    Tone m_tone;
    QWidget* m_strip;
    Text* m_message;
    PlainButton* m_action;
};

} // namespace corvane
