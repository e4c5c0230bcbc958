#pragma once

#include <QMargins>
#include <QPointer>
#include <QWidget>

namespace corvane {

class Animation;

// Where a page shows its snackbar: one at a time, at the bottom, centred at its widest. A snackbar
// of another identity comes up from the bottom edge while fading in, and the one it replaces goes
// down to the edge while fading out; the slot keeps room for it until it is gone, then hides when
// nothing is left to show.
class SnackbarSlot : public QWidget {
    Q_OBJECT
public:
    explicit SnackbarSlot(QMargins margins, QWidget* parent = nullptr);

    // Shows `snackbar` (the slot takes it; null for none). `moving`: it has another identity than
    // the one shown, so the old one leaves and the new one enters; otherwise the new one takes the
    // old one's place as it is.
    void present(QWidget* snackbar, bool moving);

    QWidget* snackbar() const { return m_current.widget; }
    // Snackbars still on their way out.
    QList<QWidget*> leaving() const;
    // 0 at the edge and transparent, 1 in place; -1 for a widget the slot does not show.
    qreal presence(const QWidget* snackbar) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Shown {
        QPointer<QWidget> widget;
        Animation* amount = nullptr;
    };
    int heightOf(QWidget* widget, int width) const;
    void place();
    void apply(const Shown& shown);
    void left(Animation* amount);

    QMargins m_margins;
    Shown m_current;
    QList<Shown> m_leaving;
};

} // namespace corvane
