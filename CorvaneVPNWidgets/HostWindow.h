#pragma once

#include "WidgetBundle.h"

#include <QWidget>

namespace corvane {

// One widget on the desktop: a small frameless window on the widget background, showing the
// widget's content as of the last reload.
class HostWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kContentMargin = 14;
    static constexpr qreal kCornerRadius = 20;

    explicit HostWindow(HostedWidget widget, QWidget* parent = nullptr);

    HostedWidget widget() const { return m_widget; }
    QWidget* content() const { return m_content; }
    // Reads the app group afresh and rebuilds the content.
    void reload();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    HostedWidget m_widget;
    QWidget* m_content = nullptr;
};

} // namespace corvane
