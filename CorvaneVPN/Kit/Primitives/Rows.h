#pragma once

#include "Color/Color.h"
#include "Color/Palette.h"

#include <QWidget>

namespace corvane {

class Text;

// A labelled row of a card: the key at the leading edge, the value at the trailing edge, at least
// 12 apart, both wrapping; inset 20 at the sides and 16 above and below.
class InfoRow : public QWidget {
    Q_OBJECT
public:
    // The value may be any widget; it is set in 15-point medium text unless it sets its own font,
    // and in the foreground colour unless it sets its own.
    InfoRow(const QString& key, Color keyColor, QWidget* value, QWidget* parent = nullptr);
    // A row whose value is a text.
    InfoRow(const QString& key, Color keyColor, const QString& value, QWidget* parent = nullptr);

    Text* key() const { return m_key; }
    QWidget* value() const { return m_value; }

    static constexpr int kSpacing = 12;
    static constexpr int kHorizontalInset = 20;
    static constexpr int kVerticalInset = 16;
    static constexpr qreal kFontSize = 15;

private:
    Text* m_key;
    QWidget* m_value;
};

// A key and its value on one line (13 points): the key muted at the leading edge, the value at the
// trailing edge. No insets of its own.
class KeyValue : public QWidget {
    Q_OBJECT
public:
    KeyValue(const QString& key, const QString& value, QWidget* parent = nullptr);

    Text* key() const { return m_key; }
    Text* value() const { return m_value; }

    // The framework's default gap between neighbours of a row.
    static constexpr int kSpacing = 8;
    static constexpr qreal kFontSize = 13;

private:
    Text* m_key;
    Text* m_value;
};

// A horizontal hairline in the border colour between rows.
class RowDivider : public QWidget {
    Q_OBJECT
public:
    explicit RowDivider(QWidget* parent = nullptr);

    static constexpr int kThickness = 1;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace corvane
