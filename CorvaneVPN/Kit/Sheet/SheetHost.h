#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

namespace corvane {

class BottomSheet;
class Sheet;

// A window's account of its application-wide sheets: one at a time, so that opening one closes the
// one that showed, and it tells which shows. Each window has one; the sheets themselves belong to
// whoever opened them (see Sheet).
class SheetHost : public QObject {
    Q_OBJECT
public:
    // The host of the window `widget` belongs to, made on first use.
    static SheetHost* of(QWidget* widget);
    // Over `window`, which owns it.
    explicit SheetHost(QWidget* window);

    // The application-wide sheet open now, its content, and the drawn sheet; null when none shows.
    Sheet* presentedSheet() const;
    QWidget* presentedContent() const;
    bool isPresented() const;
    BottomSheet* sheet() const;

    // Told by an application-wide sheet as it opens.
    void opening(Sheet* sheet);

Q_SIGNALS:
    // An application-wide sheet opened or changed its content (with the content), or closed (null).
    void presentedChanged(QWidget* content);

private:
    void forget(const QObject* sheet);

    QPointer<Sheet> m_current;
};

} // namespace corvane
