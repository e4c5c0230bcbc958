#pragma once

#include "Kit/Sheet/SheetFrame.h"

namespace corvane {

// The frame of the account-security sheets in the kit's sheet frame: inset 32, a header of an
// upper-case eyebrow, a display title and a wrapping text, the screen's controls (scrolling in a
// small window), then at the bottom the error sentence, when there is one, and the screen's buttons.
class FactorSheetFrame : public SheetFrame {
    Q_OBJECT
public:
    FactorSheetFrame(const QString& eyebrow, QSize size, QWidget* parent = nullptr);

    void setHeader(const QString& title, const QString& text);
    // The controls of the current screen; replaces (and deletes) the previous ones.
    void setControls(QWidget* controls);
    // The row of the current screen's buttons; replaces (and deletes) the previous one.
    void setButtons(QWidget* buttons);

    QWidget* controls() const { return m_controls; }
    QWidget* buttons() const { return m_buttons; }

    static constexpr int kInset = 32;
    static constexpr int kSpacing = 24;
    static constexpr int kHeaderSpacing = 8;
    static constexpr int kFooterSpacing = 12;

private:
    QWidget* m_controls = nullptr;
    QWidget* m_buttons = nullptr;
};

} // namespace corvane
