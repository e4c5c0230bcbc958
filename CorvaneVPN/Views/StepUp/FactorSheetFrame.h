#pragma once

#include "Kit/Sheet/SheetContent.h"

#include <QWidget>

#include <optional>

class QLabel;
class QVBoxLayout;
class QHBoxLayout;

namespace corvane {

class Text;

// The frame of the account-security sheets: a box on the popover fill, inset 32, holding a
// column of the screen's header (an upper-case eyebrow, a display title and a wrapping text), its
// controls (scrolling in a small window), then at the bottom the error sentence, when there is one,
// and the footer row.
class FactorSheetFrame : public SheetContent {
    Q_OBJECT
public:
    FactorSheetFrame(const QString& eyebrow, QSize size, QWidget* parent = nullptr);

    void setHeader(const QString& title, const QString& text);
    // The controls of the current screen; replaces (and deletes) the previous ones.
    void setBody(QWidget* body);
    // The footer row; replaces (and deletes) the previous one.
    void setFooter(QWidget* footer);
    void setError(const std::optional<QString>& error);

    QLabel* title() const { return m_title; }
    Text* text() const { return m_text; }
    Text* error() const { return m_error; }
    QWidget* body() const { return m_body; }
    QWidget* footer() const { return m_footer; }

    static constexpr int kInset = 32;
    static constexpr int kSpacing = 24;
    static constexpr int kHeaderSpacing = 8;
    static constexpr qreal kEyebrowSize = 12;
    static constexpr qreal kEyebrowTracking = 0.3;
    static constexpr qreal kTitleSize = 28;
    static constexpr qreal kTextSize = 15;
    static constexpr qreal kErrorSize = 14;
    static constexpr int kFooterSpacing = 12;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QVBoxLayout* m_column;
    QVBoxLayout* m_bodyStack;
    QLabel* m_title;
    Text* m_text;
    Text* m_error;
    QWidget* m_body = nullptr;
    QWidget* m_footer = nullptr;
};

} // namespace corvane
