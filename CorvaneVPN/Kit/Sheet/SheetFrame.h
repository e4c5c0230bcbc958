#pragma once

#include "Kit/Sheet/SheetContent.h"

#include <QSize>

#include <optional>

class QLabel;
class QVBoxLayout;

namespace corvane {

class CorvaneVPNButton;
class NoticeCard;

// The frame sheets share: the popover fill, 28 points of padding, a header of a 24-point display
// title (and an optional line under it) beside an outline "Done" that Escape presses, then the
// sheet's own parts 18 points apart, scrolling under the header where the window is small. A
// message (the sentence of a failure) shows at the top of the body; while busy the body takes no
// input. In a sheet it takes the sheet's width.
class SheetFrame : public SheetContent {
    Q_OBJECT
public:
    // Its width on its own, and the height it asks for when given (else the content's).
    SheetFrame(const QString& title, std::optional<QString> subtitle, int width, std::optional<int> height,
               QWidget* parent = nullptr);

    QVBoxLayout* body() const { return m_body; }
    void setTitle(const QString& title);
    CorvaneVPNButton* doneButton() const { return m_done; }

    void setBusy(bool busy);
    bool isBusy() const { return m_busy; }
    void setMessage(const std::optional<QString>& message);
    // The message card shown now; null without a message.
    NoticeCard* messageCard() const { return m_message; }

    QSize sizeHint() const override;

    static constexpr int kPadding = 28;
    static constexpr int kSpacing = 18;
    static constexpr qreal kTitleSize = 24;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* m_title;
    QWidget* m_bodyWidget;
    QVBoxLayout* m_body;
    CorvaneVPNButton* m_done;
    NoticeCard* m_message = nullptr;
    bool m_busy = false;
    int m_width = 0;
};

} // namespace corvane
