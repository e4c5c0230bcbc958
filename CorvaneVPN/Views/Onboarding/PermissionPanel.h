#pragma once

#include <QWidget>

namespace corvane {

// The right-hand column of the permission screen: a drawn likeness of the desktop's prompt and a
// card of what the permission does, with the privacy policy link. It has no state.
class PermissionPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 390;
    static constexpr int kSpacing = 16;

    explicit PermissionPanel(QWidget* parent = nullptr);

    static QString promptAccessibleName();
};

} // namespace corvane
