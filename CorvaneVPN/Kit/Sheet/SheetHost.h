#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

namespace corvane {

class BoolState;
class BottomSheet;

// The one place sheets are shown: one host per window, over its whole area, showing one content
// widget at a time in a bottom sheet. A sheet of the application is a content widget and a call of
// present(); the host takes it, shows it, and deletes it once it is gone (a click on the scrim or
// dismiss(), or closeSheet() from inside). Presenting while another sheet shows replaces that one.
class SheetHost : public QObject {
    Q_OBJECT
public:
    // The host of the window `widget` belongs to, made on first use.
    static SheetHost* of(QWidget* widget);
    // Over the whole of `window`, which owns it.
    explicit SheetHost(QWidget* window);

    void present(QWidget* content, bool fitsContent);
    void dismiss();

    // The content shown or coming in; null when no sheet is up.
    QWidget* presentedContent() const;
    bool isPresented() const;
    BottomSheet* sheet() const { return m_sheet; }

Q_SIGNALS:
    // For pages and tests: a sheet was presented (with its content) or dismissed (with null), and
    // when it came to rest.
    void presentedChanged(QWidget* content);
    void settled(bool presented);

private:
    void onPresented(bool presented);
    void onSettled(bool presented);

    BoolState* m_presented;
    BottomSheet* m_sheet;
    QPointer<QWidget> m_content;
};

} // namespace corvane
