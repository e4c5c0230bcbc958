#pragma once

#include "Type/TextStyle.h"

#include <QDateTime>
#include <QTimer>
#include <QWidget>

#include <optional>

namespace corvane {

// The running time of the connection, counting up from `since`; "--:--" without it. Updates
// itself every second while shown, except in a still picture.
class ConnectionTimer : public QWidget {
    Q_OBJECT
public:
    ConnectionTimer(std::optional<QDateTime> since, bool showsHours, const TextStyle& style,
                    QWidget* parent = nullptr);

    // "1:02:03" with hours, "62:03" without; never below zero.
    static QString text(const std::optional<QDateTime>& since, bool showsHours, const QDateTime& now);
    QString text() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    std::optional<QDateTime> m_since;
    bool m_showsHours;
    TextStyle m_style;
    QTimer m_tick;
};

} // namespace corvane
