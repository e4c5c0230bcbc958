#pragma once

#include <QWidget>

class QLineEdit;
class QTimer;

namespace corvane {

// The six-box entry of a one-time code. A hidden line edit takes the keystrokes and pastes; the
// boxes show its digits, the caret in the active box and the focus ring. Only digits stay, at most
// six; completed() is sent once when the sixth arrives, and on Return whatever the length.
class CodeField : public QWidget {
    Q_OBJECT
public:
    CodeField(const QString& objectName, QWidget* parent = nullptr);

    QString code() const;
    // The owner's text (a cleared code after a rejection); sends nothing.
    void setCode(const QString& code);
    void setInvalid(bool invalid);
    bool isInvalid() const { return m_invalid; }
    QLineEdit* input() const { return m_input; }
    // The box with the caret and the focus ring; none without focus.
    std::optional<int> activeBox() const;

    static constexpr qreal kBox = 48;
    static constexpr qreal kGap = 8;
    static constexpr qreal kDashWidth = 10;
    static constexpr qreal kDashHeight = 1.5;
    static constexpr qreal kGroupRadius = 8;
    static constexpr qreal kRingRadius = 3;
    static constexpr qreal kRingGlow = 6;
    static constexpr qreal kCaretHeight = 18;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

Q_SIGNALS:
    void codeEdited(const QString& code);
    void completed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void onEdited(const QString& text);
    QRectF boxRect(int index) const;
    void syncCaretTimer();

    QLineEdit* m_input;
    QTimer* m_blink;
    bool m_invalid = false;
    // Set while the field writes its own text (a shown code, a cleaned one): no edit to report.
    bool m_writing = false;
};

} // namespace corvane
