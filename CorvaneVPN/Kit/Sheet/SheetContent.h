#pragma once

#include <QSize>
#include <QWidget>

#include <optional>

namespace corvane {

// What every sheet shows: a widget that asks to be closed and says whether a click beside it or
// Escape may close it. The Sheet showing it listens to these signals; the content never reaches
// for the sheet around it.
class SheetContent : public QWidget {
    Q_OBJECT
public:
    explicit SheetContent(QWidget* parent = nullptr);

    bool isDismissible() const { return m_dismissible; }
    // While false, a click beside the sheet or Escape leaves it up; it closes only from inside.
    void setDismissible(bool dismissible);

public Q_SLOTS:
    // Closes the sheet showing this content (see closeSheet()), telling dismissRequested() first.
    void dismiss();

Q_SIGNALS:
    void dismissRequested();
    void dismissibleChanged(bool dismissible);

private:
    bool m_dismissible = true;
};

// The size a sheet's content asks for. In a sheet it takes the sheet's width and asks for the
// height of `size`, less where the window is smaller, a scrolling part of it taking the difference;
// on its own (a picture, a test) it starts at `size`. A height of 0 asks for the content's own.
void setSheetContentSize(QWidget* content, QSize size);

// The height the content asked for with setSheetContentSize(), if it did.
std::optional<int> sheetContentHeight(const QWidget* content);

// The one way a sheet closes from inside: the sheet around `widget` closes and says so to whoever
// opened it. A sheet's content shown as a window of its own closes; outside any sheet nothing
// happens.
void closeSheet(QWidget* widget);

} // namespace corvane
