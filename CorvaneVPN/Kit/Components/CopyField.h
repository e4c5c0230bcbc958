#pragma once

#include "Kit/Controls/AbstractButton.h"
#include "Kit/Support/TimerSource.h"
#include "Type/Radius.h"

#include <QWidget>

#include <chrono>
#include <memory>

namespace corvane {

class Text;

// What the copy button shows, copied or not.
struct CopyButtonContent {
    QString symbol;
    bool green;      // the confirmation colour; muted otherwise
    QString tooltip; // also the accessibility label

    static CopyButtonContent of(bool copied, const QString& label);
    friend bool operator==(const CopyButtonContent&, const CopyButtonContent&) = default;
};

// A machine-like value in the monospaced family with a button that copies it. For 2 seconds after
// a copy the button confirms with a green check mark; a further click within them copies again
// without prolonging the confirmation. The value stays on one line, shortened in the middle, and
// can be selected with the mouse; the copy always takes the whole value.
class CopyField : public QWidget {
    Q_OBJECT
public:
    CopyField(const QString& value, const QString& label, bool boxed, qreal size, QWidget* parent = nullptr);

    QString value() const { return m_value; }
    void setValue(const QString& value);
    bool isCopied() const { return m_copied; }
    Text* valueText() const { return m_text; }
    AbstractButton* copyButton() const { return m_button; }

    // Tests give a timer source they drive by hand; the system's by default.
    void setTimerSource(TimerSource* source);

    static constexpr std::chrono::milliseconds kConfirmation{2000};
    static constexpr int kSpacing = 6;
    static constexpr int kButtonSide = 24;
    static constexpr qreal kSymbolSize = 11;
    static constexpr qreal kBoxRadius = Corvane::Radius::field;
    static constexpr int kBoxLeadingInset = 10;
    static constexpr int kBoxInset = 2;

Q_SIGNALS:
    void copiedChanged(bool copied);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void copy();
    void setCopied(bool copied);

    QString m_value;
    QString m_label;
    bool m_boxed;
    bool m_copied = false;
    Text* m_text;
    AbstractButton* m_button;
    TimerSource* m_timers = &TimerSource::system();
    std::unique_ptr<PendingTimer> m_reset;
};

} // namespace corvane
