#pragma once

#include <QSize>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QVBoxLayout;
class QHBoxLayout;

namespace corvane {

class CorvaneVPNButton;

// The look the small application-wide sheets share: the popover colour, 28 points of padding, a
// header of a 24-point display title (and an optional line under it) beside an outline "Done" that
// Escape presses, then the sheet's own parts 18 points apart, scrolling under the header where the
// window is small. In a sheet it takes the sheet's width.
class SheetFrame : public QWidget {
    Q_OBJECT
public:
    // Its width on its own, and the height it asks for when given (else the content's).
    SheetFrame(const QString& title, std::optional<QString> subtitle, int width, std::optional<int> height,
               QWidget* parent = nullptr);

    QVBoxLayout* body() const { return m_body; }
    void setTitle(const QString& title);
    CorvaneVPNButton* doneButton() const { return m_done; }
    // What "Done" and Escape do; closes the application-wide sheet unless set.
    void setDismiss(std::function<void()> dismiss) { m_dismiss = std::move(dismiss); }
    void dismiss();

    QSize sizeHint() const override;

    static constexpr int kPadding = 28;
    static constexpr int kSpacing = 18;
    static constexpr qreal kTitleSize = 24;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* m_title;
    QVBoxLayout* m_body;
    CorvaneVPNButton* m_done;
    std::function<void()> m_dismiss;
    int m_width = 0;
};

} // namespace corvane
