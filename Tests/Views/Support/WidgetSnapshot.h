#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

#include <algorithm>

namespace corvane::test {

// The widgets under a root at one moment, to tell later whether any of them went or was made anew.
class WidgetSnapshot {
public:
    explicit WidgetSnapshot(const QWidget* root) : m_root(root) {
        for (QWidget* widget : root->findChildren<QWidget*>())
            m_widgets.append(widget);
    }

    // Every widget counted is still there, and no other has joined them.
    bool unchanged() const {
        const bool allAlive = std::all_of(m_widgets.begin(), m_widgets.end(),
                                          [](const QPointer<QWidget>& widget) { return !widget.isNull(); });
        return allAlive && m_root->findChildren<QWidget*>().size() == m_widgets.size();
    }

private:
    const QWidget* m_root;
    QList<QPointer<QWidget>> m_widgets;
};

} // namespace corvane::test
