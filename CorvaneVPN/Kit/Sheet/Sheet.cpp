#include "Kit/Sheet/Sheet.h"

#include "Kit/Sheet/BottomSheet.h"
#include "Kit/Sheet/SheetHost.h"
#include "Kit/Support/BoolState.h"

#include <QWidget>

namespace corvane {

Sheet::Sheet(QWidget* owner, QWidget* content, Over over)
    : QObject(owner), m_owner(owner), m_over(over), m_open(new BoolState(false, this)) {
    connect(m_open, &BoolState::changed, this, &Sheet::onOpenChanged);
    setContent(content);
}

// Gone with its owner: the drawn sheet and the content go too, and nobody is told it closed.
Sheet::~Sheet() {
    const QPointer<QWidget> content = m_content;
    disconnect(m_open, nullptr, this, nullptr);
    delete m_sheet;
    delete content;
}

void Sheet::setContent(QWidget* content) {
    if (m_content == content)
        return;
    if (m_sheet) {
        m_sheet->setContent(content);
    } else {
        delete m_content;
        if (content)
            content->hide();
    }
    m_content = content;
    Q_EMIT contentChanged(content);
}

void Sheet::setFitsContent(bool fitsContent) {
    m_fitsContent = fitsContent;
    if (m_sheet)
        m_sheet->setFitsContent(fitsContent);
}

BottomSheet* Sheet::bottomSheet() const {
    return m_sheet;
}

bool Sheet::isOpen() const {
    return m_open->value();
}

// Over the area as it is now (a page may have moved to another window since the last opening),
// made when first needed so that the owner has found its window.
BottomSheet* Sheet::sheetOverArea() {
    QWidget* area = m_over == Over::window ? m_owner->window() : m_owner;
    if (m_sheet && m_sheet->parentWidget() == area)
        return m_sheet;
    if (m_sheet) {
        // The content moves with the sheet to the new area.
        if (m_content)
            m_content->setParent(nullptr);
        delete m_sheet;
    }
    m_sheet = new BottomSheet(area, m_open, m_fitsContent, m_content);
    connect(m_sheet, &BottomSheet::settled, this, &Sheet::onSettled);
    return m_sheet;
}

void Sheet::open() {
    BottomSheet* sheet = sheetOverArea();
    if (m_applicationWide)
        SheetHost::of(sheet->parentWidget())->opening(this);
    m_open->set(true);
}

void Sheet::openWith(QWidget* content) {
    setContent(content);
    open();
}

void Sheet::close() {
    m_open->set(false);
}

void Sheet::onOpenChanged(bool open) {
    if (open)
        Q_EMIT opened();
    else
        Q_EMIT closed();
}

void Sheet::onSettled(bool open) {
    Q_EMIT settled(open);
    if (open || m_open->value())
        return;
    // Later, not now: the content may be the one whose signal closed the sheet.
    switch (m_afterClosing) {
    case AfterClosing::keepContent:
        break;
    case AfterClosing::deleteContent:
        if (m_content)
            m_content->deleteLater();
        break;
    case AfterClosing::deleteSheet:
        deleteLater();
        break;
    }
}

} // namespace corvane
