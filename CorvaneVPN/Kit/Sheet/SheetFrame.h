#pragma once

#include "Kit/Sheet/SheetContent.h"
#include "Type/CorvaneType.h"
#include "Type/TextStyle.h"

#include <QPointer>
#include <QSize>

#include <optional>

class QLabel;
class QShortcut;
class QVBoxLayout;

namespace corvane {

class CorvaneVPNButton;
class NoticeCard;
class SheetScroll;
class Text;

// How a sheet's frame is laid out. The standard frame suits most sheets; a long sheet of sections
// sets its header apart over a divider (sections()); a form drops Done for a row of actions.
struct SheetFrameStyle {
    enum class Message {
        // A coral card at the top of the body.
        card,
        // A sentence in the destructive colour above the actions.
        line,
    };

    // Around the frame; with a header set apart, around the header and the body each.
    int padding = 28;
    // Between the header, the body and the actions, and between the body's parts.
    int spacing = 18;
    // The display title at titleSize, or a row's title for a compact header.
    bool displayTitle = true;
    qreal titleSize = 24;
    int titleSpacing = 4;
    TextStyle subtitle =
        TextStyle::corvane(14, Font::Weight::regular, Corvane::Palette::mutedForeground).wrapping();
    // The header padded on its own above a divider, the body padded inside the scroll.
    bool divided = false;
    bool header = true;
    // Without Done, Escape still closes the sheet.
    bool done = true;
    // Without scrolling the body fills the room under the header, edge to edge under a divided
    // one (a page, a result that fits).
    bool scrolls = true;
    // While busy the body takes no input; a sheet that locks only some of its parts says false.
    bool busyLocksBody = true;
    Message message = Message::card;
    // A still picture of the sheet shows every part, growing past its height, as a page's does.
    bool wholeInPictures = false;

    static SheetFrameStyle standard() { return {}; }
    static SheetFrameStyle sections() {
        return {.padding = 24,
                .spacing = 22,
                .titleSpacing = 2,
                .subtitle = CorvaneType::rowDetail(),
                .divided = true,
                .wholeInPictures = true};
    }
    // Nothing but the fill: the content lays itself out.
    static SheetFrameStyle bare() { return {.padding = 0, .header = false, .scrolls = false}; }
};

// The frame sheets share: the popover fill, 28 points of padding, a header of a 24-point display
// title (and an optional line under it) beside an outline "Done" that Escape presses, then the
// sheet's own parts 18 points apart, scrolling under the header where the window is small, and
// optionally a row of actions under them. A message (the sentence of a failure) shows at the top
// of the body or above the actions; while busy the body takes no input. In a sheet it takes the
// sheet's width. A style changes these metrics and parts.
class SheetFrame : public SheetContent {
    Q_OBJECT
public:
    // Its width on its own, and the height it asks for when given (else the content's).
    SheetFrame(const QString& title, std::optional<QString> subtitle, int width, std::optional<int> height,
               QWidget* parent = nullptr);

    // The body of the current style: the scrolling one, or the one that fills the frame.
    QVBoxLayout* body() const;
    void setTitle(const QString& title);
    void setSubtitle(const std::optional<QString>& subtitle);
    QLabel* titleLabel() const { return m_title; }
    Text* subtitleText() const { return m_subtitle; }
    CorvaneVPNButton* doneButton() const { return m_done; }
    SheetScroll* scroll() const { return m_scroll; }

    // The size it asks for, as given to the constructor (a height of 0 asks for the content's).
    void setSize(QSize size);

    const SheetFrameStyle& style() const { return m_style; }
    void setStyle(const SheetFrameStyle& style);

    // The row of actions under the body, replacing the previous one: `cancel` at the leading edge
    // closes the sheet, `main` at the trailing edge is what Return presses while it is enabled.
    // Either may be null; both null removes the row.
    void setActions(CorvaneVPNButton* cancel, CorvaneVPNButton* main);
    QWidget* actionRow() const { return m_actions; }

    void setBusy(bool busy);
    bool isBusy() const { return m_busy; }
    void setMessage(const std::optional<QString>& message);
    // The message card shown now; null without a message or when the message is a line.
    NoticeCard* messageCard() const { return m_message; }
    // The message line; hidden without a message or when the message is a card.
    Text* messageLine() const { return m_line; }

    QSize sizeHint() const override;

    static constexpr int kPadding = 28;
    static constexpr int kSpacing = 18;
    static constexpr qreal kTitleSize = 24;
    static constexpr int kActionSpacing = 8;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void applyStyle();
    void pressMain();

    SheetFrameStyle m_style;
    QVBoxLayout* m_stack;
    QWidget* m_header;
    QVBoxLayout* m_titles;
    QLabel* m_title;
    Text* m_subtitle;
    // Made when a style first sets the header apart.
    QWidget* m_divider = nullptr;
    QWidget* m_bodyWidget;
    QVBoxLayout* m_body;
    SheetScroll* m_scroll;
    // The body that fills the frame, made when a style first asks for it.
    QWidget* m_plainWidget = nullptr;
    QVBoxLayout* m_plain = nullptr;
    QWidget* m_bottom;
    Text* m_line;
    CorvaneVPNButton* m_done;
    QPointer<QWidget> m_actions;
    QPointer<CorvaneVPNButton> m_main;
    QShortcut* m_return = nullptr;
    NoticeCard* m_message = nullptr;
    std::optional<QString> m_messageText;
    bool m_busy = false;
    int m_width = 0;
};

} // namespace corvane
