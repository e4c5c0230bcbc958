#pragma once

#include <QWidget>

namespace corvane {

// The QR code of a text, its modules drawn with hard edges in a 180-point square on a white card
// with 12 points of margin (white in the dark appearance too, so that cameras read it). A text that
// does not fit a QR code shows nothing.
class QRCode : public QWidget {
    Q_OBJECT
public:
    QRCode(const QString& text, const QString& label, QWidget* parent = nullptr);

    // Another text in the same place; hidden when it makes no code.
    void setText(const QString& text);
    // Whether the text made a code.
    bool hasCode() const { return m_hasCode; }

    static constexpr int kSide = 180;
    static constexpr int kMargin = 12;
    static constexpr qreal kRadius = 8;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
    bool m_hasCode;
};

} // namespace corvane
