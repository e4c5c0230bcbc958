#pragma once

#include <QWidget>

namespace corvane {

// The application's logo, 36 points high: the shield mark and the name beside it. Read as
// "CorvaneVPN" by screen readers.
class Logo : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 36;
    explicit Logo(QWidget* parent = nullptr);
};

} // namespace corvane
