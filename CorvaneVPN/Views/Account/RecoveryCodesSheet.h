#pragma once

#include "Kit/Sheet/SheetFrame.h"

#include <QStringList>

namespace corvane {

class CorvaneVPNButton;

// A new set of recovery codes, shown once: copy them all (marked secret for clipboard managers)
// and close with "I've Saved Them" (or Return).
class RecoveryCodesSheet : public SheetFrame {
    Q_OBJECT
public:
    explicit RecoveryCodesSheet(QStringList codes, QWidget* parent = nullptr);

    bool copied() const { return m_copied; }
    void copyAll();

    static constexpr QSize kSize{480, 440};
    static constexpr int kInset = 32;
    static constexpr int kSpacing = 20;
    static constexpr int kHeadingSpacing = 6;
    static constexpr int kButtonHeight = 40;
    static constexpr int kGridRowSpacing = 10;
    static constexpr qreal kGridRadius = 12;

private:
    QStringList m_codes;
    bool m_copied = false;
    CorvaneVPNButton* m_copy;
};

} // namespace corvane
