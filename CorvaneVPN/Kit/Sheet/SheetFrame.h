#pragma once

#include "Kit/Controls/ButtonStyle.h"
#include "Kit/Sheet/SheetContent.h"
#include "Type/CorvaneType.h"
#include "Type/TextStyles.h"

#include <QPointer>
#include <QSize>

#include <optional>

class QHBoxLayout;
class QShortcut;
class QVBoxLayout;

namespace corvane {

class CorvaneVPNButton;
class NoticeCard;
class SheetScroll;
class Text;

// How a sheet's frame lays out its parts. The default is the look most sheets share; a sheet with
// another look (a form, a document with a button bar at its foot, a long sheet of sections) changes
// only what differs, and may change it while it is open.
struct SheetFrameStyle {
    // Where "Done" sits: beside the title, last in the footer (where Return presses it too), or
    // nowhere (the sheet closes through its own buttons, Escape still closes it).
    enum class DonePlace { header, footer, none };
    // The footer is a row in the frame's column, or a bar across the sheet's foot under a divider.
    enum class Footer { row, bar };
    // The message is a coral card at the top of the body, or a line of text over the footer.
    enum class Message { card, line };

    // Around the frame's parts, and between them; with a divided header, around the header and
    // the foot each instead.
    int padding = 28;
    int spacing = 18;
    // Around the body's parts (inside the scrolling part), and between them.
    int bodyPadding = 0;
    int bodySpacing = 18;
    // Without scrolling the body fills the room under the header as it is (a list or text view
    // that scrolls itself, a page, a result that fits).
    bool scrolls = true;

    // A frame without a header shows nothing but its body and foot.
    bool header = true;
    TextStyle eyebrow = CorvaneType::sectionCaption();
    TextStyle title = DisplayTitle{24}.style();
    TextStyle subtitle =
        TextStyle::corvane(14, Font::Weight::regular, Corvane::Palette::mutedForeground).wrapping();
    // Between the lines of the header.
    int headerSpacing = 4;
    // The header padded on its own above a divider, the frame's edges free for the body.
    bool divided = false;

    DonePlace done = DonePlace::header;
    CorvaneVPNButtonStyle doneButton{CorvaneVPNButtonStyle::Variant::outline, 32};
    Footer footer = Footer::row;
    int footerSpacing = 8;
    static constexpr int kFooterBarInset = 12;

    // While busy the body takes no input; a sheet that locks only some of its parts says false.
    bool busyLocksBody = true;
    Message message = Message::card;
    TextStyle messageLine =
        TextStyle::corvane(14, Font::Weight::regular, Corvane::Palette::destructive).wrapping();
    // A still picture of the sheet shows every part, growing past its height, as a page's does.
    bool wholeInPictures = false;

    static SheetFrameStyle standard() { return {}; }
    // A long sheet: the header set apart over a divider, the body padded inside the scroll.
    static SheetFrameStyle sections() {
        return {.padding = 24,
                .spacing = 22,
                .bodyPadding = 24,
                .bodySpacing = 22,
                .subtitle = CorvaneType::rowDetail(),
                .headerSpacing = 2,
                .divided = true,
                .wholeInPictures = true};
    }
    // Nothing but the fill: the content lays itself out.
    static SheetFrameStyle bare() { return {.padding = 0, .scrolls = false, .header = false}; }
};

// The frame sheets share: the popover fill, a header of a display title (an optional line over and
// under it) beside an outline "Done" that Escape presses, then the sheet's own parts, scrolling
// under the header where the window is small, and an optional footer row. A message (the sentence
// of a failure) shows at the top of the body or over the footer; while busy the body takes no
// input. In a sheet it takes the sheet's width. Escape closes it only while it may be dismissed.
class SheetFrame : public SheetContent {
    Q_OBJECT
public:
    // Its width on its own, and the height it asks for when given (else the content's).
    SheetFrame(const QString& title, std::optional<QString> subtitle, int width, std::optional<int> height,
               QWidget* parent = nullptr);
    SheetFrame(const SheetFrameStyle& style, const QString& title, std::optional<QString> subtitle, int width,
               std::optional<int> height, QWidget* parent = nullptr);

    // The body of the current style: the scrolling one, or the one that fills the frame.
    QVBoxLayout* body() const;
    void setTitle(const QString& title);
    void setSubtitle(const std::optional<QString>& subtitle);
    // The line over the title; none by default.
    void setEyebrow(const std::optional<QString>& eyebrow);
    Text* title() const { return m_title; }
    Text* subtitle() const { return m_subtitle; }
    CorvaneVPNButton* doneButton() const { return m_done; }
    SheetScroll* scroll() const { return m_scroll; }

    // The size it asks for, as given to the constructor (a height of 0 asks for the content's).
    void setSize(QSize size);

    const SheetFrameStyle& style() const { return m_style; }
    void setStyle(const SheetFrameStyle& style);

    // The row at the foot: the sheet's own buttons; "Done" stays last. Made on first use.
    QHBoxLayout* footer();
    // A button at the footer's leading edge, or at its trailing edge before a footer "Done".
    void addFooterLeading(QWidget* widget);
    void addFooterTrailing(QWidget* widget);
    // The footer's actions, replacing the previous ones: `cancel` at the leading edge closes the
    // sheet, `main` at the trailing edge is what Return presses while it is enabled. Either may be
    // null; both null leave the footer to what else it holds (an empty footer takes no room).
    void setActions(CorvaneVPNButton* cancel, CorvaneVPNButton* main);
    // Shows or hides the footer's actions, kept for later: hidden, Return leaves the main one alone.
    void setActionsShown(bool shown);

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

protected:
    void paintEvent(QPaintEvent* event) override;
    // Return presses a footer "Done" where no field took it first.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void applyStyle();
    void placeDone();
    void refreshHeader();
    void refreshFoot();
    void pressMain();

    SheetFrameStyle m_style;
    QVBoxLayout* m_stack;
    QWidget* m_header;
    QHBoxLayout* m_headerRow;
    QVBoxLayout* m_titles;
    Text* m_eyebrow;
    Text* m_title;
    Text* m_subtitle;
    // Made when a style first sets the header apart.
    QWidget* m_divider = nullptr;
    QWidget* m_bodyWidget;
    QVBoxLayout* m_body;
    SheetScroll* m_scroll;
    // The body that fills the frame, made when a style first asks for it.
    QWidget* m_plainWidget = nullptr;
    QVBoxLayout* m_plain = nullptr;
    // The foot: the message line, the footer bar's divider and the footer.
    QVBoxLayout* m_foot;
    Text* m_line;
    QWidget* m_footerDivider = nullptr;
    QHBoxLayout* m_footer = nullptr;
    CorvaneVPNButton* m_done;
    QPointer<CorvaneVPNButton> m_cancel;
    QPointer<CorvaneVPNButton> m_main;
    QShortcut* m_return = nullptr;
    NoticeCard* m_message = nullptr;
    std::optional<QString> m_messageText;
    bool m_busy = false;
    int m_width = 0;
};

} // namespace corvane
