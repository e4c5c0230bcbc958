#pragma once

#include <QPointer>
#include <QWidget>

namespace corvane {

// A place in a page whose one child is replaced as the state changes. The old child goes once the
// event that replaced it is over, so a button may replace the part of the page it sits in.
class ContentSlot : public QWidget {
    Q_OBJECT
public:
    explicit ContentSlot(QWidget* parent = nullptr);

    // Takes the content; none empties the slot and hides it.
    void setContent(QWidget* content);
    QWidget* content() const { return m_content; }

private:
    QPointer<QWidget> m_content;
};

} // namespace corvane
