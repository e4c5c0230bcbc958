#pragma once

#include <QTimer>
#include <QWidget>

class QLineEdit;

namespace corvane {

// What the code entry keeps of a typed or pasted text: the characters that stand for a whole
// number, in order, at most six.
QString keptCodeCharacters(const QString& text);

// The entry of a six-digit one-time code: six boxes in two groups of three, fed by a hidden line
// edit that takes the keystrokes and pastes. Only digits are kept; six of them complete the code,
// and so does Return at any length (the owner decides what a short code means). While `invalid`
// the boxes take the destructive colour.
class CodeField : public QWidget {
    Q_OBJECT
public:
    explicit CodeField(const QString& objectName, QWidget* parent = nullptr);

    QString code() const;
    // The owner's write (the code emptied after a refusal): completes nothing.
    void setCode(const QString& code);
    void setInvalid(bool invalid);
    bool isInvalid() const { return m_invalid; }
    QLineEdit* input() const { return m_input; }
    // The box that takes the next character while the field has focus; none without focus.
    std::optional<int> activeBox() const;

    static constexpr int kLength = 6;
    static constexpr int kBox = 48;
    static constexpr int kSpacing = 8;
    static constexpr qreal kDashWidth = 10;
    static constexpr qreal kDashHeight = 1.5;
    static constexpr qreal kRadius = 8;
    static constexpr qreal kRingRadius = 3;
    static constexpr qreal kDigitSize = 18;
    static constexpr qreal kCaretHeight = 18;
    // Room around the boxes for the focus ring's outer glow.
    static constexpr int kRingRoom = 3;

    QSize sizeHint() const override;

Q_SIGNALS:
    // The person changed the code (after cleaning).
    void codeEdited(const QString& code);
    // Six digits are in, or Return was pressed.
    void completed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onEdited(const QString& text);
    QRectF boxRect(int index) const;

    QLineEdit* m_input;
    bool m_invalid = false;
    bool m_caretOn = true;
    QTimer m_blink;
};

} // namespace corvane
