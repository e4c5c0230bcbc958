#pragma once

#include <QByteArray>
#include <QWidget>

#include <optional>

namespace corvane {

// A standard QR code of a text, 180 points square on a white rounded square with a 12-point margin.
// A text too long for a code leaves the white square empty.
class StoreCodeView : public QWidget {
    Q_OBJECT
public:
    explicit StoreCodeView(const QByteArray& text, QWidget* parent = nullptr);

    bool hasCode() const { return m_size > 0; }

    static constexpr int kCodeSide = 180;
    static constexpr int kMargin = 12;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_size = 0;
    QList<bool> m_dark;
};

} // namespace corvane
