#include "Views/Licences/LicencesSheet.h"
#include "Kit/Look/LookType.h"

#include "Views/Licences/Licences.h"

#include "Bundle/Bundle.h"
#include "Color/Palette.h"
#include "Kit/Layout/Stack.h"
#include "Kit/Text/Text.h"

#include <QFontDatabase>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace corvane {

namespace P = Corvane::Palette;

namespace {

constexpr int kListWidth = 260;
// Room the vertical scroll bar takes from the rows until the list first has its width.
constexpr int kListScrollBar = 12;

// A summary longer than the list is wide wraps: the whole holder shows.
QWidget* licenceRow(const OpenSourceLicence& licence) {
    auto* row = new QWidget;
    QVBoxLayout* stack = Stack::vertical(row, 2, Stack::Insets::symmetric(10, 2));
    stack->addWidget(new Text(licence.name, Look::licenceName()));
    stack->addWidget(new Text(licence.summary, Look::licenceSummary().wrapping()));
    row->setAttribute(Qt::WA_TransparentForMouseEvents);
    return row;
}

// Rows as wide as the list shows them, each measured at that width again whenever it changes (the
// splitter, the scroll bar): measured narrower, a summary just wider than that reserves a line it
// does not draw; wider, the rows run under the scroll bar and their ends are cut off.
class LicenceList : public QListWidget {
public:
    using QListWidget::QListWidget;

protected:
    void resizeEvent(QResizeEvent* event) override {
        QListWidget::resizeEvent(event);
        const int width = viewport()->width();
        for (int i = 0; i < count(); ++i)
            if (QWidget* row = itemWidget(item(i)))
                item(i)->setSizeHint({width, row->heightForWidth(width)});
    }
};

// The list's selection in the palette's raised colour, drawn under the row's own texts.
class SelectionDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex&) const override {
        if (!(option.state & QStyle::State_Selected))
            return;
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(P::raised.resolved());
        painter->drawRoundedRect(QRectF(option.rect).adjusted(4, 1, -4, -1), 6, 6);
        painter->restore();
    }
};

// A document: the list and the text fill the sheet, over a bar with "Done".
SheetFrameStyle licencesStyle() {
    SheetFrameStyle style;
    style.padding = 0;
    style.spacing = 0;
    style.bodySpacing = 0;
    style.scrolls = false;
    style.done = SheetFrameStyle::DonePlace::footer;
    style.doneButton = {CorvaneVPNButtonStyle::Variant::primary, 32};
    style.footer = SheetFrameStyle::Footer::bar;
    style.footerSpacing = 0;
    return style;
}

} // namespace

LicencesSheet::LicencesSheet(QWidget* parent)
    : SheetFrame(licencesStyle(), QString(), std::nullopt, 680, 460, parent) {
    setObjectName(QStringLiteral("licencesSheet"));

    auto* split = new QSplitter(Qt::Horizontal);
    split->setChildrenCollapsible(false);
    m_list = new LicenceList;
    m_list->setObjectName(QStringLiteral("licences"));
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setMinimumWidth(220);
    m_list->setMaximumWidth(kListWidth);
    // The rows wrap to the list's width: it never scrolls sideways.
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setFrameShape(QFrame::NoFrame);
    // The sheet's own colour shows through; the desktop style's would not follow the appearance.
    m_list->viewport()->setAutoFillBackground(false);
    m_list->setItemDelegate(new SelectionDelegate(m_list));
    for (const OpenSourceLicence& licence : Licences::all()) {
        auto* item = new QListWidgetItem(m_list);
        item->setData(Qt::UserRole, licence.name);
        item->setData(Qt::AccessibleTextRole, licence.name);
        QWidget* row = licenceRow(licence);
        item->setSizeHint({kListWidth, row->heightForWidth(kListWidth - kListScrollBar)});
        m_list->setItemWidget(item, row);
    }
    split->addWidget(m_list);

    // A plain-text view: the longest licence texts are hundreds of kilobytes, more than a label lays
    // out quickly.
    m_detail = new QPlainTextEdit;
    m_detail->setObjectName(QStringLiteral("licenceText"));
    m_detail->setReadOnly(true);
    m_detail->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_detail->setFrameShape(QFrame::NoFrame);
    m_detail->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_detail->document()->setDocumentMargin(16);
    m_detail->viewport()->setAutoFillBackground(false);
    m_detail->setMinimumWidth(360);
    Look::licenceText().apply(m_detail);
    split->addWidget(m_detail);
    split->setStretchFactor(1, 1);
    body()->addWidget(split, 1);

    connect(m_list, &QListWidget::itemSelectionChanged, this, &LicencesSheet::showSelected);
    m_list->setCurrentRow(0);
    showSelected();
}

std::optional<QString> LicencesSheet::selection() const {
    const QList<QListWidgetItem*> items = m_list->selectedItems();
    if (items.isEmpty())
        return std::nullopt;
    return items.constFirst()->data(Qt::UserRole).toString();
}

void LicencesSheet::select(const std::optional<QString>& name) {
    m_list->clearSelection();
    for (int i = 0; name && i < m_list->count(); ++i)
        if (m_list->item(i)->data(Qt::UserRole).toString() == *name)
            m_list->setCurrentRow(i);
    showSelected();
}

QString LicencesSheet::detailText() const {
    return m_detail->toPlainText();
}

void LicencesSheet::showSelected() {
    const auto licence = Licences::selected(selection());
    m_detail->setPlainText(licence ? Licences::text(*licence, platform::Bundle::main()) : QString());
}

} // namespace corvane
