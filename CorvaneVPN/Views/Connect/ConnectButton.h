#pragma once

#include "Connection/ConnectionState.h"
#include "Kit/Controls/AbstractButton.h"

#include <QTimer>

#include <functional>

namespace corvane {

// The large round power button of the connect page: the state in colour, a power symbol, and a
// short arc that spins while a connection is being made or remade.
class ConnectButton : public AbstractButton {
    Q_OBJECT
public:
    ConnectButton(ConnectionState::Kind kind, std::function<void()> action, QWidget* parent = nullptr);

    void setKind(ConnectionState::Kind kind);
    ConnectionState::Kind kind() const { return m_kind; }

    static constexpr qreal kSide = 188;
    static constexpr qreal kHaloSide = 244;
    static constexpr qreal kInnerSide = 128;
    static constexpr qreal kArcSide = 186;
    static constexpr qreal kRingWidth = 2;
    static constexpr qreal kArcWidth = 4;
    static constexpr qreal kArcLength = 0.22;
    static constexpr qreal kSymbolSize = 44;
    static constexpr qreal kHaloOpacity = 0.06;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    QPainterPath hitShape() const override;

private:
    void syncSpinner();

    ConnectionState::Kind m_kind;
    QTimer m_frames;
};

} // namespace corvane
