#pragma once

#include <QWidget>

namespace corvane {

class Text;

// What a place row shows instead of its connect button while its place is in use: a bold check
// mark and "Connected" or "Connecting", both in green.
class ActiveStatus : public QWidget {
    Q_OBJECT
public:
    explicit ActiveStatus(bool connected, QWidget* parent = nullptr);

    static QString text(bool connected);
    Text* label() const { return m_label; }

    static constexpr int kSpacing = 6;
    static constexpr qreal kSymbolSize = 12;
    static constexpr qreal kTextSize = 13;

private:
    Text* m_label;
};

} // namespace corvane
