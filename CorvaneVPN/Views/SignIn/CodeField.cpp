/*
 * Draws a one-time code as two groups of three boxes while an unseen line edit owns the text and
 * the focus. Edits pass through onEdited(), which cleans the text, writes it back if needed and
 * then reports it; setCode() writes to the same edit with m_writing set, so nothing is reported.
 * Text and focus changes both end in syncCaretTimer() and a repaint, and painting derives the
 * active box afresh from the length and the focus.
 */
#include "Views/SignIn/CodeField.h"

#include "Screens/SignIn/SignInDecisions.h"

#include "Color/AppliedAppearance.h"
#include "Color/Palette.h"
#include "Kit/Look/Environment.h"
#include "Kit/Paint/Shapes.h"
#include "Type/CorvaneType.h"
#include "Type/Font.h"

#include <QDateTime>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QTimer>

#include <cmath>

namespace corvane {

namespace P = Corvane::Palette;

CodeField::CodeField(const QString& objectName, QWidget* parent)
    : QWidget(parent), m_input(new QLineEdit(this)), m_blink(new QTimer(this)) {
    setObjectName(objectName);
    m_input->setObjectName(objectName + QStringLiteral("Input"));
    m_input->setAccessibleName(tr("6-digit code"));
    m_input->setFrame(false);
    m_input->setGeometry(0, 0, 1, 1);
    // Present for the keyboard, invisible to the eye.
    QPalette clear = m_input->palette();
    for (auto role : {QPalette::Base, QPalette::Text, QPalette::Highlight, QPalette::HighlightedText})
        clear.setColor(role, Qt::transparent);
    m_input->setPalette(clear);
    m_input->installEventFilter(this);
    setFocusProxy(m_input);
    setCursor(Qt::IBeamCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Every change of the text, however it came: typing, pasting or assistive technology.
    connect(m_input, &QLineEdit::textChanged, this, &CodeField::onEdited);
    connect(m_input, &QLineEdit::returnPressed, this, &CodeField::completed);
    m_blink->setInterval(500);
    connect(m_blink, &QTimer::timeout, this, qOverload<>(&QWidget::update));
    connect(&AppliedAppearance::shared(), &AppliedAppearance::schemeChanged, this,
            qOverload<>(&QWidget::update));
}

QString CodeField::code() const {
    return m_input->text();
}

void CodeField::setCode(const QString& code) {
    const QString cleaned = SignInDecisions::cleanedCode(code);
    if (m_input->text() != cleaned) {
        // setText() emits textChanged before it returns, so the flag must be up around it, or
        // onEdited() would report the owner's text as an edit.
        m_writing = true;
        m_input->setText(cleaned);
        m_writing = false;
    }
    syncCaretTimer();
    update();
}

void CodeField::setInvalid(bool invalid) {
    if (m_invalid == invalid)
        return;
    m_invalid = invalid;
    update();
}

std::optional<int> CodeField::activeBox() const {
    return SignInDecisions::activeBox(int(code().toUcs4().size()), m_input->hasFocus());
}

void CodeField::onEdited(const QString& text) {
    if (m_writing)
        return;
    const QString cleaned = SignInDecisions::cleanedCode(text);
    if (cleaned != text) {
        m_writing = true;
        m_input->setText(cleaned);
        m_writing = false;
    }
    // Sent before completed(), so the owner already has the full code when that signal arrives.
    Q_EMIT codeEdited(cleaned);
    syncCaretTimer();
    update();
    if (cleaned.toUcs4().size() == SignInDecisions::kCodeLength)
        Q_EMIT completed();
}

QSize CodeField::sizeHint() const {
    // Six boxes of 48, a dash of 10 and two gaps of 8 make 314.
    const qreal width = 6 * kBox + kDashWidth + 2 * kGap;
    return {int(std::ceil(width)), int(kBox)};
}

QRectF CodeField::boxRect(int index) const {
    const qreal groupWidth = 3 * kBox;
    const qreal left = (width() - sizeHint().width()) / 2.0;
    const qreal top = (height() - kBox) / 2.0;
    // From the fourth box on, the dash and its gaps are skipped: at the hinted width box 3 starts
    // at 144 + 16 + 10 = 170 and box 4 at 218.
    const qreal x =
        index < 3 ? left + index * kBox : left + groupWidth + 2 * kGap + kDashWidth + (index - 3) * kBox;
    return {x, top, kBox, kBox};
}

void CodeField::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Color edge = m_invalid ? P::destructive : P::lineStrong;
    const QList<uint> characters = code().toUcs4();
    const std::optional<int> active = activeBox();

    for (int group = 0; group < 2; ++group) {
        const QRectF first = boxRect(group * 3);
        const QRectF area(first.left(), first.top(), 3 * kBox, kBox);
        Shapes::fillRounded(painter, area, kGroupRadius, Shapes::resolved(P::lineStrong, 0.3));
        // Only inner edges get a line, on the left of the second and third boxes; the outline
        // drawn after them covers their ends.
        for (int i = 1; i < 3; ++i) {
            const QRectF box = boxRect(group * 3 + i);
            painter.fillRect(QRectF(box.left(), box.top(), 1, kBox), Shapes::resolved(edge));
        }
        Shapes::strokeRoundedInside(painter, area, kGroupRadius, 1, Shapes::resolved(edge));
    }
    const QRectF left = boxRect(2);
    painter.fillRect(
        QRectF(left.right() + kGap, left.center().y() - kDashHeight / 2, kDashWidth, kDashHeight),
        Shapes::resolved(P::fgFaint));

    painter.setFont(CorvaneType::codeDigit().font);
    for (int i = 0; i < SignInDecisions::kCodeLength; ++i) {
        const QRectF box = boxRect(i);
        if (i < characters.size()) {
            const char32_t ch = characters[i];
            painter.setPen(Shapes::resolved(P::foreground));
            painter.drawText(box, Qt::AlignCenter, QString::fromUcs4(&ch, 1));
        } else if (active == i) {
            // Half a second on, half a second off; still in a picture.
            const bool snapshot = EnvironmentValues::isSnapshotRendering(this);
            // The phase comes from the clock, and the timer only asks for repaints: 1200 ms gives
            // 2, even, so the caret shows; 1700 ms gives 3 and it does not.
            const qint64 halves = QDateTime::currentMSecsSinceEpoch() / 500;
            if (snapshot || halves % 2 == 0)
                painter.fillRect(
                    QRectF(box.center().x() - 0.5, box.center().y() - kCaretHeight / 2, 1, kCaretHeight),
                    Shapes::resolved(P::foreground));
        }
    }
    // Comes after all the boxes, because the glow spills over their neighbours: its pen of 6 is
    // centred on a path 0.5 inside the box, so it reaches 2.5 beyond.
    if (active) {
        const QRectF ring = boxRect(*active);
        const Color colour = m_invalid ? P::destructive : P::ring;
        QPen glow(Shapes::resolved(colour, 0.5), kRingGlow);
        painter.setPen(glow);
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(Shapes::roundedRect(ring.adjusted(0.5, 0.5, -0.5, -0.5), kRingRadius));
        Shapes::strokeRoundedInside(painter, ring, kRingRadius, 1, Shapes::resolved(colour));
    }
}

void CodeField::mousePressEvent(QMouseEvent* event) {
    m_input->setFocus(Qt::MouseFocusReason);
    // Wherever the click lands, typing goes on at the end of the code, and nothing is selected.
    m_input->end(false);
    QWidget::mousePressEvent(event);
}

// Focus lands in the line edit, so the ring and caret learn of it here. The events are only
// observed and go on to the edit.
bool CodeField::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_input && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        syncCaretTimer();
        update();
    }
    return QWidget::eventFilter(watched, event);
}

void CodeField::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Focus waits for the event loop, after this show event is handled; with the edit as context,
    // the call is dropped if the edit is destroyed first.
    if (!EnvironmentValues::isSnapshotRendering(this))
        QTimer::singleShot(0, m_input, [input = m_input] { input->setFocus(Qt::OtherFocusReason); });
}

void CodeField::syncCaretTimer() {
    const std::optional<int> active = activeBox();
    // With three characters and box 3 active, the box is empty and the caret blinks; an active box
    // that already holds a character gets the ring alone, so the timer rests.
    const bool caret = active && *active >= code().toUcs4().size();
    if (caret && !m_blink->isActive())
        m_blink->start();
    else if (!caret)
        m_blink->stop();
}

} // namespace corvane
