#pragma once

#include <QPointer>
#include <QWidget>

class QScrollArea;

namespace corvane {

// The page scroller: a vertical scroll view without visible indicators, or, while the tree is
// rendered as a still picture, the content at its full height at the top leading corner, so that
// the picture shows the whole page. It switches whenever the environment value changes.
class CorvaneVPNScroll : public QWidget {
    Q_OBJECT
public:
    explicit CorvaneVPNScroll(QWidget* content = nullptr, QWidget* parent = nullptr);

    void setContent(QWidget* content);
    QWidget* content() const { return m_content; }

    // The environment's isSnapshotRendering, as last read.
    bool snapshot() const { return m_snapshot; }
    // The scroll view while not in a still picture; null otherwise.
    QScrollArea* scrollArea() const { return m_scroll; }

protected:
    bool event(QEvent* event) override;

private:
    void sync();
    void place();

    QPointer<QWidget> m_content;
    QScrollArea* m_scroll = nullptr;
    bool m_snapshot = false;
};

} // namespace corvane
