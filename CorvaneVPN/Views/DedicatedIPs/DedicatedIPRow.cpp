/*
 * Draws one address as a header that is always there and a details part that shows while the item
 * is open. The constructor builds the fixed widgets once through the make methods, many of them
 * blank, and setItem then fills, shows or hides them from a DedicatedIPItem. Clicks go to the
 * screen with the row's id, and the outcome comes back as a new item through setItem. The id is
 * set at construction and used in object names and handlers, so a row must keep getting items of
 * the same address.
 */
#include "Views/DedicatedIPs/DedicatedIPRow.h"

#include "Views/Common/StatusTones.h"
#include "Views/DedicatedIPs/DedicatedIPLook.h"

#include "Screens/DedicatedIPs/DedicatedIPsScreen.h"

#include "Color/Palette.h"
#include "Kit/Components/CopyField.h"
#include "Kit/Components/FlagBadge.h"
#include "Kit/Components/UsageBar.h"
#include "Kit/Controls/AbstractButton.h"
#include "Kit/Controls/Button.h"
#include "Kit/Controls/PlainButton.h"
#include "Kit/Controls/Toggle.h"
#include "Kit/Disclosure/Chevron.h"
#include "Kit/Layout/Stack.h"
#include "Kit/Look/Look.h"
#include "Kit/Look/LookType.h"
#include "Kit/Paint/Shapes.h"
#include "Kit/Primitives/Rows.h"
#include "Kit/Status/StatusPill.h"
#include "Kit/Symbols/Symbol.h"
#include "Kit/Text/Text.h"
#include "Type/CorvaneType.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace corvane {

namespace P = Corvane::Palette;
using Variant = CorvaneVPNButtonStyle::Variant;

namespace {

// An address's health lines: geolocation, then banking and fintech.
constexpr int kHealthLines = 2;

// Paints nothing of its own: the texts and pills laid out inside it are the visible header, and
// the row's fill shows through behind them.
class HeaderButton : public AbstractButton {
public:
    using AbstractButton::AbstractButton;

protected:
    void paintEvent(QPaintEvent*) override {}
};

// A titled block of the open row: a divider, then the title and content indented under the flag.
QWidget* section(const std::optional<QString>& title, QWidget* content) {
    auto* block = new QWidget;
    auto* stack = Stack::vertical(block, 10, {0, 0, 0, 10});
    stack->addWidget(new RowDivider);
    // The indent of 46 equals the 32 given to the flag badge plus the 14 between the header's
    // widgets, and the action line in makeDetails uses it too. Change them together, or the
    // details no longer line up with the title.
    auto* inner = Stack::column(10, {46, 4, 0, 4});
    if (title)
        inner->addWidget(new Text(*title, CorvaneType::sectionCaption()));
    inner->addWidget(content);
    stack->addLayout(inner);
    return block;
}

PlainButton* link(const QString& name, const QString& text, Color color,
                  TextStyle role = CorvaneType::link()) {
    auto* button = new PlainButton(name, text);
    role.colored(color).apply(button);
    return button;
}

// A row of its own that holds a widget at its leading end, so that it can be hidden with it.
QWidget* leading(QWidget* widget) {
    auto* row = new QWidget;
    auto* stack = Stack::horizontal(row, 0);
    stack->addWidget(widget);
    // The stretch takes the spare width, so the widget isn't pulled across the row.
    stack->addStretch(1);
    return row;
}

// Label and detail are escaped because the result is shown as rich text, where a < or & would be
// read as markup. Both go into one arg call, so a %2 inside the label isn't taken for a
// placeholder.
QString healthLineText(const HealthLine& line) {
    return QStringLiteral("<span style=\"font-weight:500\">%1</span>: %2")
        .arg(line.label.toHtmlEscaped(), line.detail.toHtmlEscaped());
}

// In use the button disconnects and is outlined, otherwise it connects and is primary. makeDetails
// and setItem both take the style from here, so they can't drift apart.
CorvaneVPNButtonStyle connectStyle(bool inUse) {
    return {inUse ? Variant::outline : Variant::primary, 36};
}

} // namespace

DedicatedIPRow::DedicatedIPRow(DedicatedIPsScreen& screen, const DedicatedIPItem& item, QWidget* parent)
    : QWidget(parent), m_screen(screen), m_id(item.ip.id), m_item(item) {
    setObjectName(QStringLiteral("ipRow-") + m_id);
    auto* stack = Stack::vertical(this, 0);
    stack->addWidget(makeHeader());
    m_details = makeDetails();
    stack->addWidget(m_details);
    // Must follow both make methods, as it writes to the widgets they create.
    setItem(item);
}

// An open row gets a soft fill over its whole area, header and details alike; a closed one leaves
// its background alone.
void DedicatedIPRow::paintEvent(QPaintEvent*) {
    if (!m_item.open)
        return;
    QPainter painter(this);
    painter.fillRect(rect(), Shapes::resolved(Look::softFill));
}

QWidget* DedicatedIPRow::makeHeader() {
    m_header = new HeaderButton(QStringLiteral("ipHeader-") + m_id);
    auto* row = Stack::horizontal(m_header, 14, Stack::Insets::symmetric(16, 12));
    m_flag = new FlagBadge(m_item.countryCode, 32);
    row->addWidget(m_flag);
    auto* text = Stack::column(2);
    m_title = new Text(m_item.title, CorvaneType::itemTitle());
    text->addWidget(m_title);
    auto* line = Stack::row(0);
    m_address = new Text(QString(), Look::address());
    line->addWidget(m_address);
    m_owner = new Text(QString(), CorvaneType::caption());
    line->addWidget(m_owner);
    line->addStretch(1);
    text->addLayout(line);
    row->addLayout(text);
    row->addStretch(1);
    // Blank for now: setItem gives it a text and tone, or hides it when the item has no state
    // pill.
    m_statePill = new StatusPill(QString(), StatusPill::Tone::neutral, true);
    row->addWidget(m_statePill);
    m_residentialPill = new StatusPill(QStringLiteral("Residential"), StatusPill::Tone::blue, true);
    row->addWidget(m_residentialPill);
    m_chevron = new Chevron({11, Font::Weight::semibold}, P::fgFaint, m_item.open);
    row->addWidget(m_chevron);
    // The children would otherwise catch the clicks meant for the button they cover. Widgets in
    // the nested layouts belong to the header as well, so its direct children are enough, but the
    // loop has to run after the last one is added.
    for (QWidget* child : m_header->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The row doesn't open itself. The details and the chevron change when an item with the new
    // open value reaches setItem.
    connect(m_header, &QAbstractButton::clicked, this, [this] { m_screen.toggle(m_id); });
    return m_header;
}

QWidget* DedicatedIPRow::makeDetails() {
    auto* box = new QWidget;
    auto* stack = Stack::vertical(box, 0, {16, 0, 16, 4});
    auto* actions = Stack::row(12, {46, 0, 0, 14});
    m_copy = new CopyField(m_item.ip.address, QStringLiteral("IP address"), true, 14);
    actions->addWidget(m_copy);
    actions->addStretch(1);
    m_connect = new CorvaneVPNButton(QStringLiteral("ipConnect-") + m_id, QStringLiteral("Connect"),
                                     connectStyle(m_item.inUse));
    connect(m_connect, &QAbstractButton::clicked, this, [this] { m_screen.connectOrDisconnect(m_id); });
    actions->addWidget(m_connect);
    stack->addLayout(actions);

    // The whole block is kept, title and divider included, so that setItem can hide all of it for
    // an address that isn't residential. The other sections stay for every address.
    m_residential = section(QStringLiteral("Residential"), makeResidential());
    stack->addWidget(m_residential);
    stack->addWidget(section(QStringLiteral("Health"), makeHealth()));
    stack->addWidget(section(QStringLiteral("Who can use it"), makeAccess()));
    stack->addWidget(section(std::nullopt, makePin()));
    return box;
}

QWidget* DedicatedIPRow::makeResidential() {
    auto* box = new QWidget;
    auto* stack = Stack::vertical(box, 10);
    m_provider = new Text(QString(), CorvaneType::itemText());
    stack->addWidget(m_provider);

    m_upstream = new QWidget;
    auto* upstream = Stack::horizontal(m_upstream, 8);
    m_upstreamDot = new Text(QStringLiteral("●"), CorvaneType::statusDot());
    upstream->addWidget(m_upstreamDot);
    m_upstreamText = new Text(QString(), CorvaneType::listLine().wrapping());
    upstream->addWidget(m_upstreamText, 1);
    stack->addWidget(m_upstream);
    m_fallback = new CorvaneVPNButton(QStringLiteral("fallback-") + m_id, QString(), {Variant::outline, 40});
    // Reads m_item at the time of the click, so the direction is that of the latest item and not
    // of the one the row was built with. The test keeps an absent upstream line from being read.
    connect(m_fallback, &QAbstractButton::clicked, this, [this] {
        if (m_item.upstream)
            m_screen.setSharedFallback(m_id, m_item.upstream->turnsFallbackOn);
    });
    m_fallbackRow = leading(m_fallback);
    stack->addWidget(m_fallbackRow);
    m_fallbackError = new Text(QString(), CorvaneType::caption().colored(P::destructive).wrapping());
    stack->addWidget(m_fallbackError);

    // The bar's start values are placeholders; setItem hides the bar or gives it a share and
    // colour before the constructor is done.
    m_usageBar = new UsageBar(0, P::green);
    stack->addWidget(m_usageBar);
    m_usageText = new Text(QString(), CorvaneType::caption());
    stack->addWidget(m_usageText);
    auto* topUp = link(QStringLiteral("topUp-") + m_id, QStringLiteral("Add 25 GB"), Look::blueText,
                       CorvaneType::quietLink());
    connect(topUp, &QAbstractButton::clicked, this, [this] { m_screen.topUp(m_id); });
    m_topUpRow = leading(topUp);
    stack->addWidget(m_topUpRow);
    m_trafficNote = new Text(QString(), CorvaneType::finePrint().wrapping());
    stack->addWidget(m_trafficNote);
    return box;
}

QWidget* DedicatedIPRow::makeHealth() {
    auto* box = new QWidget;
    auto* stack = Stack::vertical(box, 10);
    auto* top = Stack::row(10);
    m_healthPill = new StatusPill(QString(), StatusPill::Tone::neutral, true);
    top->addWidget(m_healthPill);
    m_checked = new Text(QString(), CorvaneType::finePrint());
    top->addWidget(m_checked);
    top->addStretch(1);
    stack->addLayout(top);
    // The lines are made up front and reused for each item. The three lists grow together, so one
    // index finds a line, its symbol and its text.
    for (int i = 0; i < kHealthLines; ++i) {
        auto* line = new QWidget;
        auto* row = Stack::horizontal(line, 8);
        auto* symbol = new SymbolView(QStringLiteral("checkmark"), {11, Font::Weight::semibold}, P::green);
        row->addWidget(symbol, 0, Qt::AlignTop);
        auto* text = new Text(QString(), CorvaneType::cardText().wrapping());
        // Needed for the span that healthLineText puts around the label.
        text->setTextFormat(Qt::RichText);
        row->addWidget(text, 1);
        stack->addWidget(line);
        m_healthRows.append(line);
        m_healthSymbols.append(symbol);
        m_healthTexts.append(text);
    }
    return box;
}

QWidget* DedicatedIPRow::makeAccess() {
    auto* box = new QWidget;
    auto* stack = Stack::vertical(box, 10);
    m_members = new QWidget;
    // The layout starts empty and isn't kept in a member; showMembers reaches it through m_members
    // and adds the lines.
    Stack::vertical(m_members, 10);
    stack->addWidget(m_members);
    m_onlyYou = new Text(QStringLiteral("Only you"), CorvaneType::itemText());
    stack->addWidget(m_onlyYou);

    m_accessButtons = new QWidget;
    auto* buttons = Stack::horizontal(m_accessButtons, 16);
    m_chooseAccess =
        link(QStringLiteral("chooseAccess-") + m_id, QStringLiteral("Choose Who Can Use It"), Look::blueText);
    connect(m_chooseAccess, &QAbstractButton::clicked, this, [this] { m_screen.chooseAccess(m_id); });
    buttons->addWidget(m_chooseAccess);
    m_release = link(QStringLiteral("release-") + m_id, QStringLiteral("Release This IP"), P::destructive);
    // This only asks for the question. The confirmation below appears once an item with
    // confirmingRelease set arrives, and the release itself goes out from its own button.
    connect(m_release, &QAbstractButton::clicked, this, [this] { m_screen.askToRelease(m_id, true); });
    buttons->addWidget(m_release);
    buttons->addStretch(1);
    stack->addWidget(m_accessButtons);

    m_confirmation = new QWidget;
    m_confirmation->setObjectName(QStringLiteral("releaseConfirmation-") + m_id);
    auto* column = Stack::vertical(m_confirmation, 6);
    m_confirmationTitle = new Text(QString(), CorvaneType::compactTitle());
    column->addWidget(m_confirmationTitle);
    column->addWidget(new Text(QStringLiteral("The address is gone for good and drops off your plan's next "
                                              "renewal, with no partial refund."),
                               CorvaneType::cardText().wrapping()));
    auto* row = Stack::row(12);
    m_confirmRelease = new CorvaneVPNButton(QStringLiteral("releaseConfirm-") + m_id,
                                            QStringLiteral("Release IP"), {Variant::destructive, 32});
    auto* cancel = new CorvaneVPNButton(QStringLiteral("releaseCancel-") + m_id, QStringLiteral("Cancel"),
                                        {Variant::ghost, 32});
    connect(m_confirmRelease, &QAbstractButton::clicked, this, [this] { m_screen.release(m_id); });
    // The same call as the link's, with false, takes the question back.
    connect(cancel, &QAbstractButton::clicked, this, [this] { m_screen.askToRelease(m_id, false); });
    row->addWidget(m_confirmRelease);
    row->addWidget(cancel);
    row->addStretch(1);
    column->addLayout(row);
    stack->addWidget(m_confirmation);
    m_releaseError = new Text(QString(), CorvaneType::caption().colored(P::destructive).wrapping());
    stack->addWidget(m_releaseError);
    return box;
}

QWidget* DedicatedIPRow::makePin() {
    auto* label = new QWidget;
    auto* column = Stack::vertical(label, 2);
    column->addWidget(new Text(QStringLiteral("Pin to the tray menu"), CorvaneType::itemText()));
    column->addWidget(
        new Text(QStringLiteral("Pinned IPs show first here and in the tray menu."), CorvaneType::caption()));
    // The label comes first because the toggle takes it over as its content. The pinned value goes
    // in before the signal is connected, so building the row reports nothing to the screen.
    m_pin = new CorvaneVPNToggle(QStringLiteral("pin-") + m_id, label, m_item.pinned);
    connect(m_pin, &CorvaneVPNToggle::toggled, this, [this](bool on) { m_screen.setPinned(m_id, on); });
    return m_pin;
}

// Brings the widgets in line with the item and can be called any number of times, by the
// constructor as well as by the list when data changes. The item is stored first, since paintEvent
// and the fallback handler read it later. Parts the item lacks are hidden rather than removed, so
// the next item can bring them back.
void DedicatedIPRow::setItem(const DedicatedIPItem& item) {
    m_item = item;
    const DedicatedIP& ip = item.ip;
    const DedicatedIPRowState& state = item.state;

    // The header draws no text, so this one isn't seen; it names the button for assistive tools,
    // and the description below tells them whether the row is open.
    m_header->setText(item.title);
    m_header->setAccessibleDescription(item.open ? QStringLiteral("Expanded") : QStringLiteral("Collapsed"));
    m_flag->setCountryCode(item.countryCode);
    m_title->setText(item.title);
    m_address->setText(ip.addressText());
    m_owner->setText(QStringLiteral(" · ") + item.owner);
    // Without a state pill the old content stays in the widget, unseen, as the next line hides it.
    if (item.statePill)
        m_statePill->setContent(item.statePill->text, pillTone(item.statePill->tone));
    m_statePill->setVisible(item.statePill.has_value());
    m_residentialPill->setVisible(ip.isResidential());
    m_chevron->setUp(item.open);
    m_details->setVisible(item.open);

    m_copy->setValue(ip.address);
    // Text, style and enabled state have to change together. In use, the button reads Disconnect
    // and is outlined, and the click handler is the same for both directions.
    m_connect->setText(item.inUse ? QStringLiteral("Disconnect") : QStringLiteral("Connect"));
    m_connect->setButtonStyle(connectStyle(item.inUse));
    m_connect->setEnabled(item.connectEnabled);

    m_residential->setVisible(ip.isResidential());
    m_provider->setText(item.provider.value_or(QString()));
    m_provider->setVisible(item.provider.has_value());
    m_upstream->setVisible(item.upstream.has_value());
    // An upstream line can come without a button, so both are tested; a line that only informs
    // shows no empty button.
    m_fallbackRow->setVisible(item.upstream && item.upstream->button);
    // The failure of a switch shows only with the line it was asked from.
    m_fallbackError->setVisible(item.upstream && state.fallbackError);
    // These widgets are hidden without an upstream line, so their old values can stay. The dot's
    // colour is part of its text style, which is why the style is set again each time.
    if (item.upstream) {
        m_upstreamDot->setStyle(CorvaneType::statusDot().colored(dedicatedIPToneColor(item.upstream->dot)));
        m_upstreamText->setText(item.upstream->text);
        m_fallback->setText(item.upstream->button.value_or(QString()));
    }
    // One request at a time, so that answers land in the order they were asked for.
    m_fallback->setEnabled(!state.fallbackBusy);
    m_fallbackError->setText(state.fallbackError.value_or(QString()));
    m_usageBar->setVisible(item.usage.has_value());
    m_usageText->setVisible(item.usage.has_value());
    // The offer to add data needs usage figures and the item's own consent, so an address can show
    // its bar without the link.
    m_topUpRow->setVisible(item.usage && item.usage->topUp);
    if (item.usage) {
        m_usageBar->setFraction(item.usage->figures.fraction);
        m_usageBar->setColor(dedicatedIPToneColor(item.usage->figures.tone));
        m_usageText->setText(item.usage->text);
    }
    m_trafficNote->setText(item.trafficNote);

    m_healthPill->setContent(item.healthPill.text, pillTone(item.healthPill.tone));
    m_checked->setText(item.checked.value_or(QString()));
    m_checked->setVisible(item.checked.has_value());
    for (int i = 0; i < kHealthLines; ++i) {
        // With one line, slot 0 is filled and slot 1 hidden; with no checks both are hidden and
        // only the pill is left. A line past the last slot would not be shown.
        const bool shown = i < item.healthLines.size();
        m_healthRows[i]->setVisible(shown);
        if (!shown)
            continue;
        const HealthLine& line = item.healthLines.at(i);
        // Symbol and colour change as a pair, so that a failing line differs by shape and not by
        // colour alone.
        m_healthSymbols[i]->setName(line.ok ? QStringLiteral("checkmark")
                                            : QStringLiteral("exclamationmark.triangle.fill"));
        m_healthSymbols[i]->setColor(line.ok ? P::green : Look::amberText);
        m_healthTexts[i]->setText(healthLineText(line));
    }

    showMembers(item.members);
    // Stands in for the member list, which showMembers hides in the same case, so exactly one of
    // the two is shown.
    m_onlyYou->setVisible(item.members.isEmpty());
    m_chooseAccess->setVisible(item.manageableTeam.has_value());
    m_release->setVisible(item.releasable);
    // Without a link the row takes no room, as an empty row would.
    m_accessButtons->setVisible(item.manageableTeam || item.releasable);
    m_confirmation->setVisible(state.confirmingRelease);
    m_confirmationTitle->setText(QStringLiteral("Release ") + ip.addressText() + QStringLiteral("?"));
    // Disabled while a release is under way, so that a second click can't ask for it again.
    m_confirmRelease->setEnabled(!state.releasing);
    m_releaseError->setText(state.releaseError.value_or(QString()));
    m_releaseError->setVisible(state.releaseError.has_value());

    // Blocks the toggle's signals until the method returns. Otherwise setOn could emit toggled,
    // and the handler from makePin would send the value just received back to the screen as if the
    // user had changed it.
    const QSignalBlocker quiet(m_pin);
    m_pin->setOn(item.pinned);
    // The row's own fill depends on m_item.open, so it needs a repaint besides those of its
    // children.
    update();
}

// A member line is made for each member that joined and kept for the next.
void DedicatedIPRow::showMembers(const QList<DedicatedIP::Member>& members) {
    while (m_memberRows.size() < members.size()) {
        auto* line = new QWidget(m_members);
        auto* row = Stack::horizontal(line, 6);
        row->addWidget(new Text(QString(), CorvaneType::itemText()));
        row->addWidget(new Text(QString(), CorvaneType::caption()));
        row->addStretch(1);
        // The lines sit in the order of their index, so the members show in the order of the list.
        m_members->layout()->addWidget(line);
        m_memberRows.append(line);
    }
    for (qsizetype i = 0; i < m_memberRows.size(); ++i) {
        QWidget* line = m_memberRows.at(i);
        const bool shown = i < members.size();
        line->setVisible(shown);
        if (!shown)
            continue;
        // The texts come back in the order they were added above, name first and email second.
        // Another text put ahead of them would shift both indexes.
        const QList<Text*> texts = line->findChildren<Text*>(QString(), Qt::FindDirectChildrenOnly);
        texts.at(0)->setText(members.at(i).name);
        texts.at(1)->setText(members.at(i).email);
    }
    // An empty list is hidden as a whole, so that the spacing around it isn't left over the text
    // that replaces it.
    m_members->setVisible(!members.isEmpty());
}

} // namespace corvane
