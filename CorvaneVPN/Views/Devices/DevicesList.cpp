/*
 * Shows the devices model in a list view whose height is set from its rows, and opens a name
 * editor on the row being renamed. The delegate's button clicks and the view's keys lead to the
 * screen, or to a signal for signing out. Changes in the screen and model run syncEditor(), which
 * settles the editor and then calls sync() to settle the toggle, card and height. What is typed is
 * kept here, outside the editor widget, so it outlives a rebuilt editor.
 */
#include "Views/Devices/DevicesList.h"

#include "Views/Devices/DeviceDelegate.h"
#include "Views/Devices/DeviceRow.h"

#include "Kit/Animation/Animation.h"
#include "Kit/Disclosure/DisclosureDecisions.h"
#include "Kit/Disclosure/DisclosureStyle.h"
#include "Kit/Disclosure/ExpandToggle.h"
#include "Kit/Layout/Stack.h"
#include "Kit/Page/Headers.h"
#include "Kit/Paint/FocusRing.h"
#include "Kit/Paint/PaintedRows.h"
#include "Kit/Primitives/Card.h"
#include "Kit/Text/Text.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>

#include <cmath>

namespace corvane {

namespace {
// This computer alone until the person asks for every device.
constexpr int kPreview = 1;
} // namespace

DevicesList::DevicesList(DevicesScreen& screen, QWidget* parent) : QWidget(parent), m_screen(screen) {
    setObjectName(QStringLiteral("devices.list"));
    auto* stack = Stack::vertical(this, DisclosureStyle::kListSpacing);
    m_toggle = new ExpandToggle(QStringLiteral("devices.listToggle"), false, QString(), {});
    m_header = new SectionHeader(QStringLiteral("Signed in"), QString(), m_toggle, this);
    stack->addWidget(m_header);

    m_view = new QListView;
    m_view->setObjectName(QStringLiteral("devices.rows"));
    m_view->setAccessibleName(QStringLiteral("Signed in"));
    setUpPaintedList(m_view);
    m_view->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_view->setModel(screen.rows());
    // The editor widget is made here rather than in the delegate, as it needs the screen and the
    // draft this class keeps.
    m_delegate = new DeviceDelegate(*screen.rows(), m_view, [this](const DeviceItem& item, QWidget* parent) {
        return makeEditor(item, parent);
    });
    m_view->setItemDelegate(m_delegate);
    // Both need the filter: key presses reach the view, while the mouse leaving is reported to its
    // viewport.
    m_view->installEventFilter(this);
    m_view->viewport()->installEventFilter(this);
    FocusRing::followInput();
    m_card = new Card(DisclosureStyle::kCard.padding, DisclosureStyle::kCard.radius, m_view, this);
    stack->addWidget(m_card);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);

    m_height = new Animation(m_view);
    connect(m_height, &Animation::valueChanged, this, [this](qreal amount) {
        // Moves in a straight line between the two heights: from 60 to 240, an amount of 0.5 gives
        // 150. Rounding keeps 149.6 from being cut to 149.
        m_view->setFixedHeight(int(std::lround(m_heightFrom + (m_heightTo - m_heightFrom) * amount)));
    });
    connect(m_toggle, &QAbstractButton::clicked, this, [this] {
        m_expanded = !m_expanded;
        sync(Motion::animated);
    });
    connect(m_delegate, &DeviceDelegate::buttonClicked, this, &DevicesList::act);
    QAbstractItemModel* rows = screen.rows();
    // These two signals share a type, so one loop can hold them; modelReset and layoutChanged have
    // other signatures and are connected apart.
    for (auto changed : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(rows, changed, this, &DevicesList::syncEditor);
    connect(rows, &QAbstractItemModel::modelReset, this, &DevicesList::syncEditor);
    connect(rows, &QAbstractItemModel::layoutChanged, this, &DevicesList::syncEditor);
    connect(&screen, &DevicesScreen::renamingIDChanged, this, &DevicesList::syncEditor);
    connect(&screen, &DevicesScreen::summaryChanged, this,
            [this] { m_header->summary()->setText(m_screen.summary()); });
    m_header->summary()->setText(screen.summary());
    // Comes after the toggle, card, view and animation are made, since the sync() at its end uses
    // all four.
    syncEditor();
}

QStringList DevicesList::listed() const {
    QStringList ids;
    // Reads the model, not the view, so devices beyond the collapsed height are included too.
    for (const DeviceItem& item : m_screen.rows()->items())
        ids.append(item.device.id);
    return ids;
}

DeviceRow* DevicesList::editor() const {
    // indexWidget() also finds an editor opened with openPersistentEditor().
    return m_editing.isValid() ? qobject_cast<DeviceRow*>(m_view->indexWidget(m_editing)) : nullptr;
}

QRect DevicesList::buttonRect(int row, const QString& objectName) const {
    const QModelIndex index = m_screen.rows()->index(row);
    return m_delegate->buttonRect(index, m_view->visualRect(index), objectName);
}

// The button's object name selects the action, and a name not handled here does nothing. Signing
// out leaves deviceID unused, as it concerns this computer.
void DevicesList::act(const QString& deviceID, const QString& button) {
    if (button == QLatin1String("device.signOut"))
        Q_EMIT signOutRequested();
    else if (button == QLatin1String("device.remove"))
        m_screen.remove(deviceID);
    else if (button == QLatin1String("device.rename"))
        m_screen.startRenaming(deviceID);
}

DeviceRow* DevicesList::makeEditor(const DeviceItem& item, QWidget* parent) {
    const QString id = item.device.id;
    // Starts from the device's name only when the draft belongs to another device or to none. If a
    // model reset destroys the editor after "Offi" was typed, the new one opens with "Offi".
    if (m_draftID != id) {
        m_draftID = id;
        m_draft = item.device.name;
    }
    // The id is captured by value because `item` is only a reference, and m_draft is read when
    // Save is pressed, so it holds the latest text. startRenaming stays empty: a row with a draft
    // has no pencil.
    DeviceRowActions actions{
        .signOut = [this] { Q_EMIT signOutRequested(); },
        .remove = [this, id] { m_screen.remove(id); },
        .startRenaming = {},
        .draftChanged = [this](const QString& text) { m_draft = text; },
        .save = [this, id] { m_screen.save(id, m_draft); },
        .cancel = [this] { m_screen.cancelRenaming(); },
    };
    auto* row = new DeviceRow(item, m_draft, std::move(actions), parent);
    row->setObjectName(QStringLiteral("device.") + id);
    return row;
}

void DevicesList::syncEditor() {
    const std::optional<QString> id = m_screen.renamingID();
    const std::optional<int> row = id ? m_screen.rows()->rowOf(*id) : std::nullopt;
    // The editor stays when the persistent index is at the device's current row and still has its
    // widget, which keeps the cursor and focus. After a model reset the index is invalid, so a new
    // editor is opened below.
    const bool stays = m_editing.isValid() && row && m_editing.row() == *row && editor();
    if (m_editing.isValid() && !stays) {
        m_view->closePersistentEditor(m_editing);
        m_editing = QPersistentModelIndex();
    }
    // Ends the draft with the renaming, so the next one for the same device starts from its name.
    // An id that merely has no row at the moment keeps its draft.
    if (!id)
        m_draftID.clear();
    if (row && !stays) {
        m_editing = QPersistentModelIndex(m_screen.rows()->index(*row));
        m_view->openPersistentEditor(m_editing);
    }
    sync();
}

// The view is as tall as the rows it shows, inside the page's scrolling; showing every device or
// fewer grows or shrinks it, the rows revealed from the top down.
void DevicesList::sync(Motion motion) {
    const int count = m_screen.rows()->rowCount();
    const ExpandableListLayout layout = expandableListLayout(count, kPreview, false, m_expanded, false);
    m_toggle->setVisible(layout.showsToggle);
    m_toggle->setLabel(layout.toggleLabel);
    m_toggle->setOpen(m_expanded);
    m_card->setVisible(layout.listPart == ExpandableListLayout::ListPart::card);
    // Lays the rows out now instead of at the view's next scheduled layout, before their heights
    // are read.
    m_view->doItemsLayout();
    // Adds up the visible rows only: with a visibleCount of 2 and hints of 60 and 72 the height is
    // 132, and with no rows it is 0.
    int height = 0;
    for (int row = 0; row < layout.visibleCount; ++row)
        height += m_view->sizeHintForRow(row);
    // Starts from the height on screen, so a toggle pressed midway turns round from there. Both
    // ends are set before the jump to 0, because the valueChanged handler computes with them.
    m_heightFrom = m_view->height();
    m_heightTo = height;
    m_height->jumpTo(0);
    if (motion == Motion::animated)
        m_height->animateTo(1, Curves::pageEaseOut());
    else
        m_height->jumpTo(1);
}

bool DevicesList::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_view->viewport() && event->type() == QEvent::Leave) {
        m_delegate->clearHover();
        m_view->viewport()->update();
    }
    // Keys the name editor leaves unanswered (its Return) are not the row's.
    if (watched == m_view && event->type() == QEvent::KeyPress && !m_editing.isValid()) {
        const QModelIndex current = m_view->currentIndex();
        if (!current.isValid())
            return false;
        const DeviceItem& item = m_screen.rows()->at(current.row());
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            // Chooses by the same flag as the row, so the key does what the row's visible button
            // does.
            act(item.device.id,
                item.thisMac ? QStringLiteral("device.signOut") : QStringLiteral("device.remove"));
            return true;
        case Qt::Key_F2:
            m_screen.startRenaming(item.device.id);
            return true;
        // Other keys go on to the view, which keeps the arrow keys moving the current row.
        default:
            return false;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace corvane
