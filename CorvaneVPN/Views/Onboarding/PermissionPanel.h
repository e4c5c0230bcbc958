#pragma once

#include <QWidget>

namespace corvane {

// The right-hand column of the permission screen: a card of what Allow VPN does on this
// computer and a card of what the permission does, with the privacy policy link. It has no state.
class PermissionPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 390;
    static constexpr int kSpacing = 16;

    explicit PermissionPanel(QWidget* parent = nullptr);

    static QString promptAccessibleName();
};

} // namespace corvane
