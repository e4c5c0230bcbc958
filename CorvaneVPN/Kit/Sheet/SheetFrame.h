#pragma once

#include "Kit/Controls/ButtonStyle.h"
#include "Kit/Sheet/SheetContent.h"
#include "Type/CorvaneType.h"
#include "Type/TextStyles.h"

#include <QSize>

#include <optional>

class QHBoxLayout;
class QVBoxLayout;

namespace corvane {

class CorvaneVPNButton;
class NoticeCard;
class Text;

// How a sheet's frame lays out its parts. The default is the look most sheets share; a sheet with
// another look (a form, a document with a button bar at its foot) changes only what differs.
struct SheetFrameStyle {
    // Where "Done" sits: beside the title, last in the footer (where Return presses it too), or
    // nowhere (the sheet closes through its own buttons).
    enum class DonePlace { header, footer, none };
    // The footer is a row in the frame's column, or a bar across the sheet's foot under a divider.
    enum class Footer { row, bar };
    // The message is a card at the top of the body, or a line of text over the footer.
    enum class Message { card, line };

    // Around the frame's parts, and between them.
    int padding = 28;
    int spacing = 18;
    // Around the body's parts (inside the scrolling part), and between them.
    int bodyPadding = 0;
    int bodySpacing = 18;
    // A body that scrolls itself (a list, a text view) takes the frame's height as it is.
    bool bodyScrolls = true;

    TextStyle eyebrow = CorvaneType::sectionCaption();
    TextStyle title = DisplayTitle{24}.style();
    TextStyle subtitle =
        TextStyle::corvane(14, Font::Weight::regular, Corvane::Palette::mutedForeground).wrapping();
    // Between the lines of the header.
    int headerSpacing = 4;

    DonePlace done = DonePlace::header;
    CorvaneVPNButtonStyle doneButton{CorvaneVPNButtonStyle::Variant::outline, 32};
    Footer footer = Footer::row;
    int footerSpacing = 8;
    static constexpr int kFooterBarInset = 12;

    Message message = Message::card;
    TextStyle messageLine =
        TextStyle::corvane(14, Font::Weight::regular, Corvane::Palette::destructive).wrapping();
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

    QVBoxLayout* body() const { return m_body; }
    void setTitle(const QString& title);
    void setSubtitle(const std::optional<QString>& subtitle);
    // The line over the title; none by default.
    void setEyebrow(const std::optional<QString>& eyebrow);
    Text* title() const { return m_title; }
    Text* subtitle() const { return m_subtitle; }
    CorvaneVPNButton* doneButton() const { return m_done; }
    // The row at the foot: the sheet's own buttons; "Done" stays last. Made on first use.
    QHBoxLayout* footer();
    // With "Done" in the footer: a button at its leading edge, or at its trailing edge before "Done".
    void addFooterLeading(QWidget* widget);
    void addFooterTrailing(QWidget* widget);

    void setBusy(bool busy);
    bool isBusy() const { return m_busy; }
    void setMessage(const std::optional<QString>& message);
    // The message card shown now; null without a message or when the message is a line.
    NoticeCard* messageCard() const { return m_message; }
    // The message line; null when the message is a card.
    Text* messageLine() const { return m_messageLine; }

    QSize sizeHint() const override;

    static constexpr int kPadding = 28;
    static constexpr int kSpacing = 18;
    static constexpr qreal kTitleSize = 24;

protected:
    void paintEvent(QPaintEvent* event) override;
    // Return presses a footer "Done" where no field took it first.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void refreshHeader();

    SheetFrameStyle m_style;
    QVBoxLayout* m_stack;
    QWidget* m_header;
    Text* m_eyebrow;
    Text* m_title;
    Text* m_subtitle;
    QWidget* m_bodyWidget;
    QVBoxLayout* m_body;
    CorvaneVPNButton* m_done = nullptr;
    QHBoxLayout* m_footer = nullptr;
    NoticeCard* m_message = nullptr;
    Text* m_messageLine = nullptr;
    bool m_busy = false;
    int m_width = 0;
};

} // namespace corvane
