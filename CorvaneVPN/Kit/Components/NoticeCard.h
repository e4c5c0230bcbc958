#pragma once

#include "Color/Color.h"
#include "Kit/Status/StatusPill.h"
#include "Type/Radius.h"

#include <QList>
#include <QWidget>

#include <optional>

namespace corvane {

class BorderOverlay;
class Text;
class SymbolView;

// A tinted message card in a status tone: a symbol, an optional bold title, the message and a row
// of actions (plain buttons in the tone's action colour). Texts wrap and are never cut off.
class NoticeCard : public QWidget {
    Q_OBJECT
public:
    using Tone = StatusPill::Tone;

    struct ToneColors {
        Color fill;   // drawn at 60 %
        Color icon;   // also the border, drawn at 25 %
        Color action; // text of the actions
        friend bool operator==(const ToneColors&, const ToneColors&) = default;
    };
    static ToneColors colors(Tone tone);

    // The actions are the caller's widgets, laid out in a row (none leaves the row empty).
    NoticeCard(Tone tone, const QString& symbol, std::optional<QString> title, const QString& message,
               QList<QWidget*> actions = {}, QWidget* parent = nullptr);

    Tone tone() const { return m_tone; }
    // Another tone and symbol in place, for a notice whose state moves.
    void setLook(Tone tone, const QString& symbol);
    Text* title() const { return m_title; }
    Text* message() const { return m_message; }
    SymbolView* icon() const { return m_icon; }
    QWidget* actionsRow() const { return m_actions; }

    static constexpr int kSpacing = 12;
    static constexpr int kTextSpacing = 4;
    static constexpr int kActionSpacing = 16;
    static constexpr int kActionTopInset = 2;
    static constexpr int kInset = 14;
    static constexpr qreal kRadius = Corvane::Radius::card;
    static constexpr qreal kFillOpacity = 0.6;
    static constexpr qreal kBorderOpacity = 0.25;
    static constexpr qreal kIconSize = 14;
    static constexpr qreal kIconFrameWidth = 20;
    static constexpr qreal kTextSize = 14;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Tone m_tone;
    SymbolView* m_icon;
    BorderOverlay* m_border;
    Text* m_title = nullptr;
    Text* m_message;
    QWidget* m_actions;
};

} // namespace corvane
