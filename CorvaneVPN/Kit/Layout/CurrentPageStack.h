#pragma once

#include <QStackedLayout>

class QWidget;

namespace corvane {

// Pages on top of each other whose size is the shown page's alone, as in a desktop's settings
// window: a short page never keeps the height of a tall one shown before. (Qt's stack takes the
// largest of all its pages.)
class CurrentPageStack : public QStackedLayout {
public:
    explicit CurrentPageStack(QWidget* owner);

    QSize sizeHint() const override;
    QSize minimumSize() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
};

} // namespace corvane
