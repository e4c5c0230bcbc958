#pragma once

#include "Kit/Animation/Animation.h"

#include <QPointer>
#include <QWidget>

namespace corvane {

class BoolState;

// The panel of a bottom sheet: a grabber over the content, on the popover fill with rounded top
// corners. Clicks inside it stay in it.
class BottomSheetPanel : public QWidget {
    Q_OBJECT
public:
    explicit BottomSheetPanel(QWidget* parent = nullptr);

    void setContent(QWidget* content);
    QWidget* content() const { return m_content; }
    QWidget* grabber() const { return m_grabber; }
    // Holds the content with its side insets.
    QWidget* holder() const { return m_holder; }
    // The height the content and the grabber ask for at the width.
    int idealHeight(int width) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QWidget* m_grabber;
    QWidget* m_holder;
    QPointer<QWidget> m_content;
};

// What a Sheet draws over its area: laid over the whole area, it shows while the bound Boolean is
// true - a 50 % black scrim and a panel that comes up from the bottom edge on the sheet spring -
// and nothing while it is false, when clicks reach the area. A click on the scrim, or Escape while
// the sheet has the keyboard (it takes it when it comes up), writes false into the Boolean; that is
// the only write it makes. Without animations it shows and hides at once. Views open a Sheet, never
// one of these.
class BottomSheet : public QWidget {
    Q_OBJECT
public:
    // Lies over `page` (its parent) and follows its size. `isPresented` belongs to the caller.
    BottomSheet(QWidget* page, BoolState* isPresented, bool fitsContent, QWidget* content = nullptr);

    void setContent(QWidget* content);
    void setFitsContent(bool fitsContent);
    QWidget* content() const { return m_panel->content(); }
    BottomSheetPanel* panel() const { return m_panel; }
    bool fitsContent() const { return m_fitsContent; }
    // While false, a click on the scrim or Escape leaves the sheet up (it closes only from its content).
    // A SheetContent sets it whenever it is given and whenever its own flag changes.
    void setDismissible(bool dismissible) { m_dismissible = dismissible; }
    bool isDismissible() const { return m_dismissible; }
    BoolState* isPresented() const { return m_isPresented; }
    // Grows with each presentation of any sheet: of two sheets over one page, the later lies on top.
    quint64 presentedOrder() const { return m_presentedOrder; }
    // 0 gone, 1 fully shown; a spring may pass 1 briefly.
    qreal presentedAmount() const { return m_amount.value(); }

Q_SIGNALS:
    // The sheet came to rest, shown or gone.
    void settled(bool presented);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void takeFocus();
    void onPresented(bool presented);
    void onFinished();
    void place();

    BoolState* m_isPresented;
    bool m_fitsContent;
    BottomSheetPanel* m_panel;
    Animation m_amount;
    bool m_pressedOnScrim = false;
    bool m_dismissible = true;
    quint64 m_presentedOrder = 0;
};

} // namespace corvane
