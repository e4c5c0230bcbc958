/*
 * Lays out the picker sheet and turns clicks in its list into actions on a LocationPickerScreen.
 * The search field passes its text to the screen, whose rows are both the list's model and the
 * source its delegate draws from. A chosen row travels from the list through choose to either
 * toggleCountry, which leaves the sheet open, or pick, which ends by closing it. Closing may
 * destroy the picker, so choosing and managing are queued until the triggering event is over, and
 * `this` is checked through a QPointer before it is used again.
 */
#include "Views/Connect/LocationPicker.h"

#include "Views/Common/ClockWhileShown.h"
#include "Views/Connect/PickerDelegate.h"
#include "Views/Locations/PlaceListView.h"
#include "Views/Locations/PlacePieces.h"
#include "Views/Sheets/WindowSheets.h"

#include "Billing/MacSheets.h"

#include "Color/Palette.h"
#include "Kit/Controls/AbstractButton.h"
#include "Kit/Controls/PlainButton.h"
#include "Kit/Layout/Stack.h"
#include "Kit/Look/Look.h"
#include "Kit/Look/LookType.h"
#include "Kit/Page/Headers.h"
#include "Kit/Paint/Shapes.h"
#include "Kit/Primitives/Scroll.h"
#include "Kit/Support/Shows.h"
#include "Kit/Symbols/Symbol.h"
#include "Kit/Text/Text.h"
#include "Type/CorvaneType.h"
#include "Type/TextStyles.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace corvane {

namespace P = Corvane::Palette;

namespace {

// The round close button of a sheet's header.
class CloseButton : public AbstractButton {
public:
    explicit CloseButton(const QString& objectName) : AbstractButton(objectName) {}

protected:
    // Paints the disc alone, over the full rectangle; the cross on it is a child widget added by
    // the picker. The button's fixed 28 by 28 size is what makes the ellipse a circle.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        Shapes::fillEllipse(painter, QRectF(rect()), Shapes::resolved(Look::trackFill));
    }
};

} // namespace

LocationPicker::LocationPicker(AppModel& model, std::function<void()> close, QWidget* parent)
    : QWidget(parent), m_model(model), m_close(std::move(close)), m_screen(model) {
    setObjectName(QStringLiteral("locationPicker"));
    runClockWhileShown(this, &m_screen.clock());
    auto* stack = Stack::vertical(this, 16);

    auto* header = Stack::row(8);
    auto* titles = Stack::column(4);
    auto* title = new QLabel(QStringLiteral("Choose a location"));
    title->setTextFormat(Qt::PlainText);
    displayTitle(title, CorvaneType::sheetHeading);
    titles->addWidget(title);
    titles->addWidget(
        new Text(QStringLiteral("Picking one switches to it straight away if you're connected."),
                 CorvaneType::rowDetail().wrapping()));
    header->addLayout(titles, 1);
    auto* closeButton = new CloseButton(QStringLiteral("pickerClose"));
    closeButton->setAccessibleName(QStringLiteral("Close"));
    closeButton->setFixedSize(28, 28);
    closeButton->setShortcut(QKeySequence(Qt::Key_Escape));
    auto* closeRow = Stack::horizontal(closeButton, 0);
    auto* cross = new SymbolView(QStringLiteral("xmark"), {12, Font::Weight::semibold}, P::fgSoft);
    // The cross covers the middle of the button. Without this attribute it would be the widget
    // under the pointer there, and the button wouldn't get those mouse events directly.
    cross->setAttribute(Qt::WA_TransparentForMouseEvents);
    closeRow->addWidget(cross, 0, Qt::AlignCenter);
    connect(closeButton, &QAbstractButton::clicked, this, [this] {
        if (m_close)
            m_close();
    });
    header->addWidget(closeButton, 0, Qt::AlignTop);
    stack->addLayout(header);

    m_search = new SearchField(QString(), true, QStringLiteral("Search locations"),
                               [this](const QString& text) { setSearch(text); });
    stack->addWidget(m_search);

    auto* content = new QWidget;
    auto* column = Stack::vertical(content, 0, {0, 0, 0, 8});
    m_list = new PlaceListView(QStringLiteral("pickerList"));
    // The delegate holds a reference to the same rows the view gets as its model, so a row number
    // means the same item in both.
    m_list->setItemDelegate(new PickerDelegate(*m_screen.rows(), m_list));
    m_list->setModel(m_screen.rows());
    column->addWidget(m_list);
    connect(m_list, &PlaceListView::chosen, this, &LocationPicker::choose);

    m_emptyBox = new QWidget;
    m_empty = new EmptyCard(QString());
    // The margin repeats the gap the delegate leaves under each row, so the footer keeps the same
    // distance whether the list or the empty card is above it.
    Stack::vertical(m_emptyBox, 0, {0, 0, 0, PickerDelegate::kGap})->addWidget(m_empty);
    column->addWidget(m_emptyBox);
    // The empty card and the list follow the same flag in opposite senses, setVisible here and
    // setHidden below, so one takes the other's place.
    shows(m_emptyBox, &m_screen, &LocationPickerScreen::showsEmptyChanged, &LocationPickerScreen::showsEmpty,
          &QWidget::setVisible);
    shows(m_empty->text(), &m_screen, &LocationPickerScreen::emptyTextChanged,
          &LocationPickerScreen::emptyText, &Text::setText);
    shows(m_list, &m_screen, &LocationPickerScreen::showsEmptyChanged, &LocationPickerScreen::showsEmpty,
          &QWidget::setHidden);

    auto* manage = new PlainButton(QStringLiteral("pickerManage"),
                                   QStringLiteral("Manage Dedicated IPs and Favourites in Locations →"));
    CorvaneType::quietLink().colored(Look::blueText).apply(manage);
    connect(
        manage, &QAbstractButton::clicked, this,
        [this] {
            // manage() may lead to this picker being deleted. The QPointer turns null in that
            // case, and the test of `self` comes first so that m_close isn't read from a dead
            // object.
            QPointer<LocationPicker> self(this);
            m_screen.manage();
            if (self && m_close)
                m_close();
        },
        Qt::QueuedConnection);
    auto* footer = Stack::row(0, {10, 12, 0, 0});
    footer->addWidget(manage);
    footer->addStretch(1);
    column->addLayout(footer);
    column->addStretch(1);
    stack->addWidget(new CorvaneVPNScroll(content), 1);
}

void LocationPicker::setSearch(const QString& search) {
    m_screen.setSearch(search);
}

void LocationPicker::toggleCountry(const QString& countryCode) {
    m_screen.toggleCountry(countryCode);
}

// A key that is filtered out or unknown has no row number and yields a null QRect.
QRect LocationPicker::rowRect(const QString& key) const {
    const auto row = m_screen.rows()->rowOf(key);
    return row ? m_list->rowRect(*row) : QRect();
}

void LocationPicker::choose(const QModelIndex& index) {
    if (!index.isValid() || !(index.flags() & Qt::ItemIsEnabled))
        return;
    // The item is copied, not referenced, since the rows may change before the queued call runs.
    // The call is bound to `this`, so Qt drops it if the picker is destroyed first.
    const PickerItem item = m_screen.rows()->at(index.row());
    // A pick may close the sheet and delete the list: it runs after the click or key has returned.
    QMetaObject::invokeMethod(
        this,
        [this, item] {
            // A section caption matches neither branch, so it does nothing even if its row is
            // reported as chosen.
            if (item.kind == PickerItem::Kind::country)
                toggleCountry(item.country.countryCode);
            else if (item.kind == PickerItem::Kind::place)
                pick(item.place.target);
        },
        Qt::QueuedConnection);
}

void LocationPicker::pick(const ConnectTarget& target) {
    // Both picking and bringing up the plans can change what is shown in the window and take this
    // sheet with it. m_close runs for either outcome, provided the picker still exists.
    QPointer<LocationPicker> self(this);
    if (m_screen.pick(target) == PickOutcome::showPlans)
        windowSheets(this).setCurrent(MacSheet::plans());
    if (self && m_close)
        m_close();
}

} // namespace corvane
