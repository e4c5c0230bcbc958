/*
 * Keeps track of the one application-wide sheet a window shows. A sheet announces itself through
 * opening(), which closes the one before it and relays the new one's content changes, closing and
 * destruction as presentedChanged. The current sheet is held weakly, so a destroyed one reads as
 * none.
 */
#include "Kit/Sheet/SheetHost.h"

#include "Kit/Sheet/Sheet.h"
#include "Kit/Support/WindowOwned.h"

#include <QWidget>

namespace corvane {

SheetHost* SheetHost::of(QWidget* widget) {
    return &windowOwned<SheetHost>(widget);
}

SheetHost::SheetHost(QWidget* window) : QObject(window) {}

Sheet* SheetHost::presentedSheet() const {
    return m_current;
}

QWidget* SheetHost::presentedContent() const {
    return isPresented() ? m_current->content() : nullptr;
}

bool SheetHost::isPresented() const {
    return m_current && m_current->isOpen();
}

BottomSheet* SheetHost::sheet() const {
    return m_current ? m_current->bottomSheet() : nullptr;
}

void SheetHost::opening(Sheet* sheet) {
    if (m_current == sheet)
        return;
    // The one it replaces closes quietly here: what shows next is the new one.
    if (const QPointer<Sheet> replaced = m_current) {
        // Forgetting comes before closing: with its signals disconnected, the replaced sheet can't
        // report null through this host.
        forget(replaced);
        replaced->close();
    }
    m_current = sheet;
    connect(sheet, &Sheet::contentChanged, this, &SheetHost::presentedChanged);
    connect(sheet, &Sheet::closed, this, [this, sheet] {
        forget(sheet);
        Q_EMIT presentedChanged(nullptr);
    });
    connect(sheet, &QObject::destroyed, this, [this](QObject* gone) {
        forget(gone);
        Q_EMIT presentedChanged(nullptr);
    });
    Q_EMIT presentedChanged(sheet->content());
}

void SheetHost::forget(const QObject* sheet) {
    // Dropping these connections also keeps a sheet that opens again from being connected twice.
    disconnect(sheet, nullptr, this, nullptr);
    if (m_current == sheet)
        m_current = nullptr;
}

} // namespace corvane
