#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

namespace corvane {

class BoolState;
class BottomSheet;

// A sheet: a content shown in a bottom sheet, opened with open(), closed with close(), a click
// beside it, Escape (unless the content must stay) or closeSheet() from inside, and saying so with
// closed(). It belongs to its owner (its QObject parent) and goes with it, content and all, without
// a word: a sheet whose owner went never answers.
//
// It lies over the owner's whole window (as the owner's window is when it opens), or over the owner
// itself. An application-wide sheet is one at a time per window: opening one closes the other, and
// the window's SheetHost tells which shows.
class Sheet : public QObject {
    Q_OBJECT
public:
    enum class Over { window, owner };
    // What happens once the sheet has closed and left the screen.
    enum class AfterClosing {
        // The content goes: the next opening shows a content given afresh.
        deleteContent,
        // For a content made once and shown again and again.
        keepContent,
        // The sheet goes, its content with it: a sheet for one question.
        deleteSheet,
    };

    explicit Sheet(QWidget* owner, QWidget* content = nullptr, Over over = Over::window);
    ~Sheet() override;

    // The sheet takes the content; a replaced content goes at once.
    void setContent(QWidget* content);
    QWidget* content() const { return m_content; }
    // Whether the panel is as tall as its content asks (the default) or fills the area.
    void setFitsContent(bool fitsContent);
    void setAfterClosing(AfterClosing afterClosing) { m_afterClosing = afterClosing; }
    void setApplicationWide(bool applicationWide) { m_applicationWide = applicationWide; }
    bool isApplicationWide() const { return m_applicationWide; }

    bool isOpen() const;
    // The drawn sheet; null until the first opening.
    BottomSheet* bottomSheet() const;

    // Opens showing `content`, replacing what showed.
    void openWith(QWidget* content);

public Q_SLOTS:
    void open();
    void close();

Q_SIGNALS:
    void opened();
    void contentChanged(QWidget* content);
    // Closed by anyone, once per opening; never when the owner (and so the sheet) went.
    void closed();
    // Came to rest, shown or gone.
    void settled(bool open);

private:
    BottomSheet* sheetOverArea();
    void onOpenChanged(bool open);
    void onSettled(bool open);

    QWidget* m_owner;
    Over m_over;
    BoolState* m_open;
    QPointer<BottomSheet> m_sheet;
    QPointer<QWidget> m_content;
    bool m_fitsContent = true;
    bool m_applicationWide = false;
    AfterClosing m_afterClosing = AfterClosing::deleteContent;
};

} // namespace corvane
