#pragma once

#include "Kit/Controls/AbstractButton.h"

namespace corvane {

class Text;

// A clickable card offering one way to go on: a leading tile, a title over a one-line detail, and
// a chevron. The whole rounded card is the click target; under the pointer it takes the track
// fill instead of the card fill.
class OptionCard : public AbstractButton {
    Q_OBJECT
public:
    OptionCard(const QString& objectName, QWidget* tile, const QString& title, const QString& detail,
               QWidget* parent = nullptr);

    Text* titleText() const { return m_title; }
    Text* detailText() const { return m_detail; }

    static constexpr qreal kRadius = 12;
    static constexpr int kInset = 16;
    static constexpr int kSpacing = 16;
    static constexpr int kLineSpacing = 2;
    static constexpr qreal kChevronSize = 12;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void onStateChanged(State was) override;

private:
    Text* m_title;
    Text* m_detail;
};

} // namespace corvane
