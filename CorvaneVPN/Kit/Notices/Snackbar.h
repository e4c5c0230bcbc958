#pragma once

#include "Kit/Status/StatusPill.h"

#include <QWidget>

#include <functional>

namespace corvane {

class AbstractButton;
class PlainButton;
class SymbolView;
class Text;

// A floating message card of at most 540 points: a symbol in the tone, a message of at most two
// lines, one text action (disabled while `busy`) and, when `dismiss` is given, a separator and a
// close button. A snackbar shows one notice: its texts and busy state change in place, and another
// notice is another snackbar.
class Snackbar : public QWidget {
    Q_OBJECT
public:
    using Tone = StatusPill::Tone;

    Snackbar(const QString& icon, Tone tone, const QString& text, const QString& action, bool busy,
             std::function<void()> perform, std::function<void()> dismiss = {}, QWidget* parent = nullptr);

    void setContent(const QString& text, const QString& action, bool busy);

    Tone tone() const { return m_tone; }
    SymbolView* icon() const { return m_icon; }
    Text* message() const { return m_message; }
    PlainButton* actionButton() const { return m_action; }
    // Null without `dismiss`; so is the separator.
    AbstractButton* closeButton() const { return m_close; }
    QWidget* separator() const { return m_separator; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Tone m_tone;
    SymbolView* m_icon;
    Text* m_message;
    PlainButton* m_action;
    QWidget* m_separator = nullptr;
    AbstractButton* m_close = nullptr;
};

} // namespace corvane
