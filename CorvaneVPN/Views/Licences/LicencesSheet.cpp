#include "Views/Licences/LicencesSheet.h"

#include "Views/Licences/Licences.h"

#include "Bundle/Bundle.h"
#include "Color/Palette.h"
#include "Kit/Controls/Button.h"
#include "Kit/Layout/Stack.h"
#include "Kit/Primitives/Rows.h"
#include "Kit/Sheet/SheetContent.h"
#include "Kit/Text/Text.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace corvane {

namespace P = Corvane::Palette;

namespace {

TextStyle systemText(qreal size, Color color) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPixelSize(qRound(size));
    return TextStyle::of(font, color);
}

QWidget* licenceRow(const OpenSourceLicence& licence) {
    auto* row = new QWidget;
    QVBoxLayout* stack = Stack::vertical(row, 2, Stack::Insets::symmetric(10, 2));
    stack->addWidget(new Text(licence.name, systemText(13, P::foreground)));
    stack->addWidget(new Text(licence.summary, systemText(11, P::mutedForeground).eliding(Qt::ElideRight)));
    row->setAttribute(Qt::WA_TransparentForMouseEvents);
    return row;
}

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

} // namespace

LicencesSheet::LicencesSheet(QWidget* parent) : SheetContent(parent) {
    setObjectName(QStringLiteral("licencesSheet"));
    setSheetContentSize(this, {680, 460});
    QVBoxLayout* stack = Stack::vertical(this, 0);

    auto* split = new QSplitter(Qt::Horizontal);
    split->setChildrenCollapsible(false);
    m_list = new QListWidget;
    m_list->setObjectName(QStringLiteral("licences"));
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setMinimumWidth(220);
    m_list->setMaximumWidth(260);
    m_list->setFrameShape(QFrame::NoFrame);
    // The sheet's own colour shows through; the desktop style's would not follow the appearance.
    m_list->viewport()->setAutoFillBackground(false);
    m_list->setItemDelegate(new SelectionDelegate(m_list));
    for (const OpenSourceLicence& licence : Licences::all()) {
        auto* item = new QListWidgetItem(m_list);
        item->setData(Qt::UserRole, licence.name);
        item->setData(Qt::AccessibleTextRole, licence.name);
        QWidget* row = licenceRow(licence);
        item->setSizeHint(row->sizeHint());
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
    m_detail->setMinimumWidth(200);
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPixelSize(11);
    TextStyle::of(mono, P::foreground).apply(m_detail);
    split->addWidget(m_detail);
    split->setStretchFactor(1, 1);
    stack->addWidget(split, 1);
    stack->addWidget(new RowDivider);

    QHBoxLayout* footer = Stack::row(0, Stack::Insets::all(12));
    footer->addStretch(1);
    auto* done = new CorvaneVPNButton(QStringLiteral("done"), QStringLiteral("Done"),
                                      {CorvaneVPNButtonStyle::Variant::primary, 32});
    footer->addWidget(done);
    stack->addLayout(footer);
    connect(done, &QAbstractButton::clicked, this, &SheetContent::dismiss);
    for (const auto key : {Qt::Key_Return, Qt::Key_Enter}) {
        auto* shortcut = new QShortcut(QKeySequence(key), this);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, &SheetContent::dismiss);
    }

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

void LicencesSheet::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), P::popover.resolved());
}

} // namespace corvane
