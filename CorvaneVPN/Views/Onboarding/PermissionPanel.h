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

    // Its width is fixed: the least height is what its cards need at that width, not at the
    // narrowest width their texts could wrap to.
    QSize minimumSizeHint() const override;

    static QString promptAccessibleName();
};

} // namespace corvane
