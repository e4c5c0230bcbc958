/*
 * Builds the banner as two nested widgets: the outer one adds the margins, and the inner strip
 * paints the tint and holds the row of dot, message and action. The tone is fixed at construction,
 * where it colours the dot, the border and the action's text. Later changes reach only the two
 * texts, and a click goes straight to the callback given at the start.
 */
#include "Kit/Notices/NoticeBanner.h"

#include "Kit/Controls/PlainButton.h"
#include "Kit/Layout/Stack.h"
#include "Kit/Notices/NoticeStyle.h"
#include "Kit/Paint/BorderOverlay.h"
#include "Kit/Paint/Shapes.h"
#include "Kit/Text/Text.h"
#include "Type/CorvaneType.h"

#include <QPainter>

namespace corvane {

using Style = NoticeBannerStyle;

namespace {

class Dot : public QWidget {
public:
    Dot(Color color, QWidget* parent) : QWidget(parent), m_color(color) {
        const int side = qRound(Style::kDotSize);
        setFixedSize(side, side);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // The colour pair is resolved at each paint, so a repaint picks up the appearance then in
        // force.
        Shapes::fillEllipse(painter, QRectF(rect()), Shapes::resolved(m_color));
    }

private:
    Color m_color;
};

class Strip : public QWidget {
public:
    Strip(StatusPill::Tone tone, QWidget* parent) : QWidget(parent), m_tone(tone) {
        // The border takes the tone's dot colour, not its fill colour, so it stands out from the
        // tint painted below it.
        new BorderOverlay(this, Style::kRadius, 1, noticeColors(tone).dot, Style::kBorderOpacity);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        Shapes::fillRounded(painter, QRectF(rect()), Style::kRadius,
                            Shapes::resolved(noticeColors(m_tone).fill, Style::kFillOpacity));
    }

private:
    StatusPill::Tone m_tone;
};

} // namespace

NoticeBanner::NoticeBanner(const QString& text, Tone tone, const QString& action,
                           std::function<void()> perform, QWidget* parent)
    : QWidget(parent), m_tone(tone) {
    const NoticeToneColors colors = noticeColors(tone);
    // The bottom margin is 0, so any gap below the banner has to come from its container.
    Stack::vertical(this, 0, {Style::kSideMargin, Style::kTopMargin, Style::kSideMargin, 0});
    m_strip = new Strip(tone, this);
    layout()->addWidget(m_strip);

    auto* row = Stack::horizontal(m_strip, Style::kSpacing,
                                  Stack::Insets::symmetric(Style::kHorizontalInset, Style::kVerticalInset));
    row->addWidget(new Dot(colors.dot, m_strip), 0, Qt::AlignVCenter);
    m_message = new Text(text, CorvaneType::message().lineLimit(Style::kMaxLines), m_strip);
    m_message->setObjectName(QStringLiteral("bannerMessage"));
    row->addWidget(m_message, 1, Qt::AlignVCenter);
    Stack::addFlexibleSpace(row, Style::kMinimumGap);
    m_action = new PlainButton(QStringLiteral("bannerAction"), action, m_strip);
    CorvaneType::textAction().colored(colors.text).apply(m_action);
    row->addWidget(m_action, 0, Qt::AlignVCenter);
    // An empty function stays unconnected, because calling one would throw std::bad_function_call.
    // The lambda owns the callback, and the connection ends with the banner, its context object.
    if (perform)
        connect(m_action, &QAbstractButton::clicked, this, [perform = std::move(perform)] { perform(); });

    // The hinted height is a minimum: a layout may stretch the banner but not squeeze the message.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
}

// The callback stays connected, so a new action label still runs the original `perform`.
void NoticeBanner::setContent(const QString& text, const QString& action) {
    m_message->setText(text);
    m_action->setText(action);
}

} // namespace corvane
