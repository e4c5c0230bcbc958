#pragma once

#include "Kit/Controls/AbstractButton.h"
#include "Screens/IPClaim/IPClaimDecisions.h"

namespace corvane {

class SymbolView;
class Text;

// The card that tells the user an IP waits for its location; a click anywhere on it runs `choose`.
class ClaimIPNotice : public AbstractButton {
    Q_OBJECT
public:
    ClaimIPNotice(ClaimKind kind, std::function<void()> choose, QWidget* parent = nullptr);

    ClaimKind kind() const { return m_kind; }
    // Another IP waiting: its title and symbol.
    void setKind(ClaimKind kind);

    static constexpr int kSpacing = 14;
    static constexpr int kInset = 16;
    static constexpr qreal kRadius = 12;
    static constexpr qreal kTile = 32;
    static constexpr qreal kTileRadius = 8;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ClaimKind m_kind;
    Text* m_title;
    SymbolView* m_symbol;
};

} // namespace corvane
