#pragma once

#include <QPointer>
#include <QScrollArea>

namespace corvane {

// A column that scrolls where the window is too short for it, in the kit's look (no frame, no
// bars, the page showing through; an edge with more beyond it fades into the page). It asks for its
// content's whole height at its own width, so a layout gives it all of that where there is room,
// and gives way down to nothing where there is not. A still picture shows it as the screen does.
class ColumnScroll : public QScrollArea {
    Q_OBJECT
public:
    explicit ColumnScroll(QWidget* content, QWidget* parent = nullptr);

    // Keeps a part of the content in view as the content changes around it (a notice that came
    // in), until another part is named.
    void keepInView(QWidget* part);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void fitContent();
    void bringKeptIntoView();
    void showFades();

    QWidget* m_topFade;
    QWidget* m_bottomFade;
    QPointer<QWidget> m_kept;
    bool m_keeping = false;
};

} // namespace corvane
