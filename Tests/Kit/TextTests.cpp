#include "ViewTestSupport.h"

#include "Kit/Paint/StampText.h"
#include "Kit/Text/Text.h"
#include "Type/CorvaneType.h"

#include <QLabel>

#include <functional>

using namespace corvane;
using corvane::test::ViewTest;

namespace {

class TextTest : public ViewTest {};

const QString kLong = QStringLiteral(
    "Hear about new sign-ins, your plan and outages as they happen. Everything also stays here, "
    "on every device you use.");

// A plain label set up as the text is: what a text measures must be what QLabel would.
std::unique_ptr<QLabel> labelLike(const Text& text) {
    auto label = std::make_unique<QLabel>();
    label->setTextFormat(Qt::PlainText);
    label->setText(text.QLabel::text());
    label->setFont(text.font());
    label->setAlignment(text.alignment());
    label->setWordWrap(text.wordWrap());
    label->setMargin(text.margin());
    label->setContentsMargins(text.contentsMargins());
    label->setMinimumSize(text.minimumSize());
    label->setMaximumWidth(text.maximumWidth());
    label->setSizePolicy(text.sizePolicy());
    label->setPalette(text.palette());
    label->setForegroundRole(text.foregroundRole());
    label->setEnabled(text.isEnabled());
    label->setTextInteractionFlags(text.textInteractionFlags());
    return label;
}

void expectMeasuresLikeALabel(const Text& text) {
    const auto label = labelLike(text);
    if (text.style().wrap || text.style().elide == Qt::ElideNone) {
        EXPECT_EQ(text.sizeHint(), label->sizeHint());
        EXPECT_EQ(text.minimumSizeHint(), label->minimumSizeHint());
    } else {
        EXPECT_EQ(text.sizeHint().height(), label->sizeHint().height());
        EXPECT_EQ(text.minimumSizeHint().height(), label->minimumSizeHint().height());
    }
    for (int width : {0, 37, 120, 233, 400, 2000})
        EXPECT_EQ(text.heightForWidth(width), label->heightForWidth(width)) << "at " << width;
}

// Drawn at sizes that fit it, leave it room, cut it short and squeeze its lines, every pixel is
// where QLabel puts it.
void expectDrawsLikeALabel(Text& text) {
    const auto label = labelLike(text);
    const QSize hint = label->sizeHint();
    for (const QSize size :
         {hint, hint + QSize(61, 23), QSize(hint.width() / 2, hint.height()),
          QSize(hint.width() / 3, hint.height() * 3), QSize(hint.width(), hint.height() / 2)}) {
        text.resize(size);
        label->resize(size);
        // Measured first, as a layout measures before the paint.
        (void)text.heightForWidth(size.width());
        const QImage drawn = text.grab().toImage();
        // What it shows at the size: an eliding text cuts itself short once it has its size.
        label->setText(text.QLabel::text());
        EXPECT_EQ(drawn, label->grab().toImage()) << "at " << size.width() << "x" << size.height();
    }
}

// Sizes come from the text shaped once for all the widths they try; they are QLabel's own, in every
// alignment, with line breaks, margins and the characters QLabel treats apart.
TEST_F(TextTest, MeasuresAsALabelDoes) {
    const TextStyle wrapping = CorvaneType::rowDetail().wrapping();
    struct Case {
        const char* what;
        QString text;
        TextStyle style;
        std::function<void(Text&)> setUp;
    };
    const Case cases[] = {
        {"a long wrapped text", kLong, wrapping, {}},
        {"a short wrapped text", QStringLiteral("Mark All Read"), wrapping, {}},
        {"centred", kLong, CorvaneType::rowDetail().wrapping().aligned(Qt::AlignHCenter), {}},
        {"at the right and bottom",
         kLong,
         CorvaneType::rowDetail().wrapping().aligned(Qt::AlignRight | Qt::AlignBottom),
         {}},
        {"with line breaks", QStringLiteral("First line\nsecond line\r\nand a third"), wrapping, {}},
        {"with a trailing space", QStringLiteral("Ends in a space "), CorvaneType::rowTitle(), {}},
        {"one line", QStringLiteral("Notifications"), TextStyle::display(28, Font::Weight::semibold), {}},
        {"empty", QString(), wrapping, {}},
        {"eliding", kLong, CorvaneType::rowTitle().eliding(Qt::ElideRight), {}},
        {"with a tab", QStringLiteral("Before\tafter the tab"), wrapping, {}},
        {"with an ampersand", QStringLiteral("Terms & Conditions of the plan you chose"), wrapping, {}},
        {"right to left",
         QStringLiteral(
             "\u05e9\u05dc\u05d5\u05dd \u05e2\u05d5\u05dc\u05dd \u05d5\u05e2\u05d5\u05d3 \u05e7\u05e6\u05ea"),
         wrapping,
         {}},
        {"with margins", kLong, wrapping,
         [](Text& text) {
             text.setMargin(3);
             text.setContentsMargins(4, 1, 9, 2);
         }},
        {"with a least and a greatest width", kLong, wrapping,
         [](Text& text) {
             text.setMinimumWidth(150);
             text.setMaximumWidth(300);
         }},
        {"centred in both directions",
         kLong,
         CorvaneType::rowDetail().wrapping().aligned(Qt::AlignCenter),
         {}},
        {"unwrapped at the right",
         QStringLiteral("Mark All Read"),
         CorvaneType::rowTitle().aligned(Qt::AlignRight | Qt::AlignVCenter),
         {}},
        {"disabled", kLong, wrapping, [](Text& text) { text.setEnabled(false); }},
        {"selectable", kLong, wrapping,
         [](Text& text) { text.setTextInteractionFlags(Qt::TextSelectableByMouse); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Text text(c.text, c.style);
        if (c.setUp)
            c.setUp(text);
        expectMeasuresLikeALabel(text);
        expectDrawsLikeALabel(text);
    }
}

// A stamp's text is measured for one row after another and painted for each later: each paint is
// of the text it shows then.
TEST_F(TextTest, DrawsTheTextItShowsWhateverItMeasuredSince) {
    Text text(QString(), CorvaneType::rowDetail().wrapping());
    const QString texts[] = {kLong, QStringLiteral("Lisbon and Warsaw are live."), kLong.left(40)};
    for (const QString& each : texts) {
        text.setText(each);
        (void)text.heightForWidth(233);
    }
    for (const QString& each : texts) {
        SCOPED_TRACE(each.toStdString());
        text.setText(each);
        text.resize(233, text.heightForWidth(233));
        const QImage drawn = text.grab().toImage();
        const auto label = labelLike(text);
        label->resize(text.size());
        EXPECT_EQ(drawn, label->grab().toImage());
    }
}

// Once painted on screen, a text holds none of the texts it measured; a stamp's, painted while
// hidden, holds those of the rows not painted yet.
TEST_F(TextTest, HoldsNoShapedTextOncePaintedOnScreen) {
    const QString texts[] = {kLong, QStringLiteral("Lisbon and Warsaw are live.")};
    QWidget window;
    Text shown(QString(), CorvaneType::rowDetail().wrapping(), &window);
    StampText stamp(QString(), CorvaneType::rowDetail().wrapping());
    for (Text* text : {static_cast<Text*>(&stamp), &shown})
        for (const QString& each : texts) {
            text->setText(each);
            (void)text->heightForWidth(233);
        }
    EXPECT_EQ(shown.keptShapes(), 2u);
    shown.resize(233, shown.heightForWidth(233));
    window.resize(300, 300);
    window.show();
    (void)shown.grab();
    EXPECT_EQ(shown.keptShapes(), 0u);
    stamp.resize(233, stamp.heightForWidth(233));
    (void)stamp.grab();
    EXPECT_EQ(stamp.keptShapes(), 1u) << "the first text's, not painted yet";
}

// A text on a page that isn't shown, which the page's stack measures all the same, holds nothing
// until that page shows; one on the page shown holds what it measured until it paints.
TEST_F(TextTest, HoldsNoShapedTextOnAHiddenPage) {
    QWidget window;
    auto* shownPage = new QWidget(&window);
    auto* hiddenPage = new QWidget(&window);
    hiddenPage->hide();
    Text shown(kLong, CorvaneType::rowDetail().wrapping(), shownPage);
    Text hidden(kLong, CorvaneType::rowDetail().wrapping(), hiddenPage);
    for (Text* text : {&shown, &hidden}) {
        (void)text->sizeHint();
        (void)text->heightForWidth(233);
    }
    EXPECT_EQ(shown.keptShapes(), 1u);
    EXPECT_EQ(hidden.keptShapes(), 0u);
}

// What it found is forgotten with whatever QLabel's sizes follow, however it was changed.
TEST_F(TextTest, MeasuresAnewAfterAChange) {
    Text text(kLong, CorvaneType::rowDetail().wrapping());
    expectMeasuresLikeALabel(text);
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"text", [&] { text.setText(QStringLiteral("A shorter text now")); }},
        {"font", [&] { text.setFont(CorvaneType::rowTitle().font); }},
        {"alignment", [&] { text.setAlignment(Qt::AlignRight | Qt::AlignBottom); }},
        {"wrapping", [&] { text.setWordWrap(false); }},
        {"margin", [&] { text.setMargin(5); }},
        {"contents margins", [&] { text.setContentsMargins(2, 3, 4, 5); }},
        {"least size", [&] { text.setMinimumSize(90, 40); }},
        {"greatest width", [&] { text.setMaximumWidth(200); }},
    };
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        change();
        expectMeasuresLikeALabel(text);
    }
}

} // namespace
