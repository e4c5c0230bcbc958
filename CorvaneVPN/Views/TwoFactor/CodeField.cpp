#include "Views/TwoFactor/CodeField.h"

#include "Color/Palette.h"
#include "Kit/Paint/Shapes.h"
#include "Type/TextStyle.h"

#include <QEvent>
#include <QLineEdit>
#include <QPainter>

namespace corvane {

namespace P = Corvane::Palette;

QString keptCodeCharacters(const QString& text) {
    QString kept;
    for (const QChar character : text) {
        if (character.digitValue() >= 0)
            kept.append(character);
        if (kept.size() == CodeField::kLength)
            break;
    }
    return kept;
}

CodeField::CodeField(const QString& objectName, QWidget* parent)
    : QWidget(parent), m_input(new QLineEdit(this)) {
    setObjectName(objectName);
    m_input->setObjectName(objectName + QStringLiteral("-input"));
    m_input->setAccessibleName(QStringLiteral("6-digit code"));
    m_input->setFrame(false);
    m_input->setGeometry(0, 0, 1, 1);
    // Present for focus and input methods, invisible to the eye.
    m_input->setStyleSheet(QStringLiteral("background: transparent; color: transparent;"));
    m_input->installEventFilter(this);
    setFocusProxy(m_input);
    setFixedSize(sizeHint());
    setCursor(Qt::IBeamCursor);
    connect(m_input, &QLineEdit::textEdited, this, &CodeField::onEdited);
    connect(m_input, &QLineEdit::returnPressed, this, &CodeField::completed);
    m_blink.setInterval(500);
    connect(&m_blink, &QTimer::timeout, this, [this] {
        m_caretOn = !m_caretOn;
        update();
    });
}

QString CodeField::code() const {
    return m_input->text();
}

void CodeField::setCode(const QString& code) {
    if (m_input->text() == code)
        return;
    m_input->setText(code);
    update();
}

void CodeField::setInvalid(bool invalid) {
    if (m_invalid == invalid)
        return;
    m_invalid = invalid;
    update();
}

std::optional<int> CodeField::activeBox() const {
    if (!m_input->hasFocus())
        return std::nullopt;
    return std::min(int(m_input->text().size()), kLength - 1);
}

QSize CodeField::sizeHint() const {
    return {6 * kBox + 2 * kSpacing + int(kDashWidth) + 2 * kRingRoom, kBox + 2 * kRingRoom};
}

// A cleaned text is written back, which is itself an edit; only a text that needed no cleaning
// completes, so a pasted code completes once.
void CodeField::onEdited(const QString& text) {
    const QString kept = keptCodeCharacters(text);
    if (kept != text) {
        m_input->setText(kept);
        onEdited(kept);
        return;
    }
    m_caretOn = true;
    update();
    Q_EMIT codeEdited(kept);
    if (kept.size() == kLength)
        Q_EMIT completed();
}

QRectF CodeField::boxRect(int index) const {
    const int group = index / 3;
    const qreal groupLeft = group == 0 ? 0 : 3 * kBox + 2 * kSpacing + kDashWidth;
    return QRectF(kRingRoom + groupLeft + (index % 3) * kBox, kRingRoom, kBox, kBox);
}

void CodeField::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor line = Shapes::resolved(m_invalid ? P::destructive : P::lineStrong);
    for (int group = 0; group < 2; ++group) {
        const QRectF shape = boxRect(group * 3).united(boxRect(group * 3 + 2));
        Shapes::fillRounded(painter, shape, kRadius, Shapes::resolved(P::lineStrong, 0.3));
        Shapes::strokeRoundedInside(painter, shape, kRadius, 1, line);
        for (int box = 1; box < 3; ++box)
            painter.fillRect(QRectF(boxRect(group * 3 + box).left(), kRingRoom, 1, kBox), line);
    }
    const qreal dashLeft = kRingRoom + 3 * kBox + kSpacing;
    painter.fillRect(QRectF(dashLeft, kRingRoom + (kBox - kDashHeight) / 2, kDashWidth, kDashHeight),
                     Shapes::resolved(P::fgFaint));

    const QString text = code();
    const std::optional<int> active = activeBox();
    painter.setFont(TextStyle::corvane(kDigitSize, Font::Weight::medium).drawnFont());
    for (int index = 0; index < kLength; ++index) {
        const QRectF box = boxRect(index);
        if (index < text.size()) {
            painter.setPen(Shapes::resolved(P::foreground));
            painter.drawText(box, Qt::AlignCenter, text.mid(index, 1));
        } else if (active == index && m_caretOn) {
            painter.fillRect(
                QRectF(box.center().x() - 0.5, box.center().y() - kCaretHeight / 2, 1, kCaretHeight),
                Shapes::resolved(P::foreground));
        }
        if (active == index) {
            const Color ring = m_invalid ? P::destructive : P::ring;
            Shapes::strokeRoundedInside(painter, box.adjusted(-3, -3, 3, 3), kRingRadius + 3, 6,
                                        Shapes::resolved(ring, 0.5));
            Shapes::strokeRoundedInside(painter, box, kRingRadius, 1, Shapes::resolved(ring));
        }
    }
}

void CodeField::mousePressEvent(QMouseEvent* event) {
    m_input->setFocus(Qt::MouseFocusReason);
    QWidget::mousePressEvent(event);
}

void CodeField::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    m_input->setFocus(Qt::OtherFocusReason);
}

// The caret blinks only while the field has focus.
bool CodeField::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_input && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        m_caretOn = true;
        if (event->type() == QEvent::FocusIn)
            m_blink.start();
        else
            m_blink.stop();
        update();
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace corvane
