#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>

// Counts the widgets made while it lives, by class: a surface that updates in place makes none
// after its first build, except rows for items that arrived. A widget is counted when it gets its
// first parent (a widget made without one is counted when a layout takes it).
class WidgetCensus : public QObject {
public:
    WidgetCensus() { QCoreApplication::instance()->installEventFilter(this); }
    ~WidgetCensus() override { QCoreApplication::instance()->removeEventFilter(this); }

    int made() const { return int(m_made.size()); }
    // "ClassName objectName" of each one made that still lives, for a failure's message (a widget
    // is counted inside its constructor, before its class is known).
    QString list() const {
        QString lines;
        for (const QPointer<QObject>& widget : m_made)
            if (widget)
                lines += QString::fromLatin1(widget->metaObject()->className()) + QLatin1Char(' ') +
                         widget->objectName() + QLatin1Char('\n');
        return lines;
    }
    void reset() {
        m_made.clear();
        m_seen.clear();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ChildAdded) {
            QObject* child = static_cast<QChildEvent*>(event)->child();
            if (child->isWidgetType() && !m_seen.contains(child)) {
                m_seen.insert(child);
                m_made.append(child);
                // Another widget may later live at the same address.
                connect(child, &QObject::destroyed, this, [this, child] { m_seen.remove(child); });
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QList<QPointer<QObject>> m_made;
    QSet<const QObject*> m_seen;
};
