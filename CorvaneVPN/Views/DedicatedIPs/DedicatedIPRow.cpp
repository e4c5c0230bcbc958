#include "Views/DedicatedIPs/DedicatedIPRow.h"
#include "Views/Sheets/WindowSheets.h"

#include "Billing/MacSheets.h"
#include "Preferences/Preferences.h"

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
#include "Locale/RelativeTime.h"
#include "Type/CorvaneType.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace corvane {

namespace P = Corvane::Palette;

namespace {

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

Text* dot(Color color) {
    auto* text = new Text(QStringLiteral("●"), CorvaneType::statusDot().colored(color));
    return text;
}

} // namespace

DedicatedIPRow::DedicatedIPRow(AppModel& model, DedicatedIPsPage& page, const DedicatedIP& ip, bool open,
                               const DedicatedIPRowState& state, const QDateTime& now, QWidget* parent)
    : QWidget(parent), m_model(model), m_page(page), m_open(open), m_now(now) {
    setObjectName(QStringLiteral("ipRow-") + ip.id);
    auto* stack = Stack::vertical(this, 0);
    stack->addWidget(header(ip));
    if (open)
        stack->addWidget(details(ip, state));
}

void DedicatedIPRow::paintEvent(QPaintEvent*) {
    if (!m_open)
        return;
    QPainter painter(this);
    painter.fillRect(rect(), Shapes::resolved(Look::softFill));
}

QWidget* DedicatedIPRow::header(const DedicatedIP& ip) {
    const auto place = m_model.location(ip.locationCode);
    auto* button = new HeaderButton(QStringLiteral("ipHeader-") + ip.id);
    button->setText(place ? place->displayName() : ip.locationCode);
    button->setAccessibleDescription(m_open ? QStringLiteral("Expanded") : QStringLiteral("Collapsed"));
    auto* row = Stack::horizontal(button, 14, Stack::Insets::symmetric(16, 12));
    row->addWidget(new FlagBadge(place ? place->countryCode : QString(), 32));
    auto* text = Stack::column(2);
    text->addWidget(new Text(place ? place->displayName() : ip.locationCode, CorvaneType::itemTitle()));
    auto* line = Stack::row(0);
    line->addWidget(new Text(ip.addressText(), Look::address()));
    line->addWidget(new Text(QStringLiteral(" · ") +
                                 (ip.owner.isPersonal() ? QStringLiteral("Only yours") : ip.owner.name),
                             CorvaneType::caption()));
    line->addStretch(1);
    text->addLayout(line);
    row->addLayout(text);
    row->addStretch(1);
    if (const auto pill = rowStatePill(m_model, ip))
        row->addWidget(new StatusPill(pill->text, pill->tone, true));
    if (ip.isResidential())
        row->addWidget(new StatusPill(QStringLiteral("Residential"), StatusPill::Tone::blue, true));
    row->addWidget(new Chevron({11, Font::Weight::semibold}, P::fgFaint, m_open));
    for (QWidget* child : button->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
    QPointer<DedicatedIPsPage> page(&m_page);
    const QString id = ip.id;
    connect(
        button, &QAbstractButton::clicked, this,
        [page, id] {
            if (page)
                page->toggle(id);
        },
        Qt::QueuedConnection);
    return button;
}

QWidget* DedicatedIPRow::details(const DedicatedIP& ip, const DedicatedIPRowState& state) {
    auto* box = new QWidget;
    auto* stack = Stack::vertical(box, 0, {16, 0, 16, 4});
    QPointer<DedicatedIPsPage> page(&m_page);

    auto* actions = Stack::row(12, {46, 0, 0, 14});
    actions->addWidget(new CopyField(ip.address, QStringLiteral("IP address"), true, 14));
    actions->addStretch(1);
    const bool active = isInUse(m_model, ip);
    auto* connectButton = new CorvaneVPNButton(
        QStringLiteral("ipConnect-") + ip.id,
        active ? QStringLiteral("Disconnect") : QStringLiteral("Connect"),
        {active ? CorvaneVPNButtonStyle::Variant::outline : CorvaneVPNButtonStyle::Variant::primary, 36});
    connectButton->setEnabled(rowConnectEnabled(m_model, ip));
    connect(
        connectButton, &QAbstractButton::clicked, this,
        [page, ip] {
            if (page)
                page->connectOrDisconnect(ip);
        },
        Qt::QueuedConnection);
    actions->addWidget(connectButton);
    stack->addLayout(actions);

    if (ip.isResidential())
        stack->addWidget(section(QStringLiteral("Residential"), residential(ip, state)));
    stack->addWidget(section(QStringLiteral("Health"), health(ip)));
    stack->addWidget(section(QStringLiteral("Who can use it"), access(ip, state)));
    stack->addWidget(section(std::nullopt, pin(ip)));
    return box;
}

QWidget* DedicatedIPRow::residential(const DedicatedIP& ip, const DedicatedIPRowState& state) {
    auto* box = new QWidget;
    auto* stack = Stack::vertical(box, 10);
    QPointer<DedicatedIPsPage> page(&m_page);
    if (ip.isp)
        stack->addWidget(
            new Text(QStringLiteral("Home internet address from ") + *ip.isp, CorvaneType::itemText()));
    if (const auto line = upstreamLine(ip.upstreamState)) {
        auto* row = Stack::row(8);
        row->addWidget(dot(line->dot));
        row->addWidget(new Text(line->text, CorvaneType::listLine().wrapping()), 1);
        stack->addLayout(row);
        if (line->button) {
            auto* button = new CorvaneVPNButton(QStringLiteral("fallback-") + ip.id, *line->button,
                                                {CorvaneVPNButtonStyle::Variant::outline, 40});
            // One request at a time, so that answers land in the order they were asked for.
            button->setEnabled(!state.fallbackBusy);
            const bool on = line->turnsFallbackOn;
            connect(
                button, &QAbstractButton::clicked, this,
                [page, ip, on] {
                    if (page)
                        page->setSharedFallback(ip, on);
                },
                Qt::QueuedConnection);
            auto* buttonRow = Stack::row(0);
            buttonRow->addWidget(button);
            buttonRow->addStretch(1);
            stack->addLayout(buttonRow);
        }
        if (state.fallbackError)
            stack->addWidget(
                new Text(*state.fallbackError, CorvaneType::caption().colored(P::destructive).wrapping()));
    }
    if (ip.usage) {
        const UsageFigures figures = usageFigures(*ip.usage);
        stack->addWidget(new UsageBar(figures.fraction, figures.color));
        stack->addWidget(new Text(usageText(*ip.usage), CorvaneType::caption()));
        if (ip.usage->topUpAvailable) {
            auto* topUp = link(QStringLiteral("topUp-") + ip.id, QStringLiteral("Add 25 GB"), Look::blueText,
                               CorvaneType::quietLink());
            QPointer<AppModel> model(&m_model);
            connect(topUp, &QAbstractButton::clicked, this, [this, model, ip] {
                if (model)
                    windowSheets(this).setCurrent(MacSheet::checkout(topUpOrder(*model, ip)));
            });
            auto* row = Stack::row(0);
            row->addWidget(topUp);
            row->addStretch(1);
            stack->addLayout(row);
        }
    }
    stack->addWidget(new Text(trafficNote(ip), CorvaneType::finePrint().wrapping()));
    return box;
}

QWidget* DedicatedIPRow::health(const DedicatedIP& ip) {
    auto* box = new QWidget;
    auto* stack = Stack::vertical(box, 10);
    auto* top = Stack::row(10);
    const StatusPillContent pill = healthPill(ip);
    top->addWidget(new StatusPill(pill.text, pill.tone, true));
    if (ip.lastCheckedAt)
        top->addWidget(
            new Text(QStringLiteral("Checked ") + locale::formatRelativeTime(*ip.lastCheckedAt, m_now),
                     CorvaneType::finePrint()));
    top->addStretch(1);
    stack->addLayout(top);
    for (const HealthLine& line : healthLines(ip)) {
        auto* row = Stack::row(8);
        row->addWidget(new SymbolView(line.ok ? QStringLiteral("checkmark")
                                              : QStringLiteral("exclamationmark.triangle.fill"),
                                      {11, Font::Weight::semibold}, line.ok ? P::green : Look::amberText),
                       0, Qt::AlignTop);
        auto* text = new Text(QString(), CorvaneType::cardText().wrapping());
        text->setTextFormat(Qt::RichText);
        text->setText(QStringLiteral("<span style=\"font-weight:500\">%1</span>: %2")
                          .arg(line.label.toHtmlEscaped(), line.detail.toHtmlEscaped()));
        row->addWidget(text, 1);
        stack->addLayout(row);
    }
    return box;
}

QWidget* DedicatedIPRow::access(const DedicatedIP& ip, const DedicatedIPRowState& state) {
    auto* box = new QWidget;
    auto* stack = Stack::vertical(box, 10);
    QPointer<DedicatedIPsPage> page(&m_page);
    if (!ip.owner.isPersonal() && !ip.members.isEmpty()) {
        for (const DedicatedIP::Member& member : ip.members) {
            auto* row = Stack::row(6);
            row->addWidget(new Text(member.name, CorvaneType::itemText()));
            row->addWidget(new Text(member.email, CorvaneType::caption()));
            row->addStretch(1);
            stack->addLayout(row);
        }
    } else {
        stack->addWidget(new Text(QStringLiteral("Only you"), CorvaneType::itemText()));
    }
    auto* buttons = Stack::row(16);
    if (const auto team = manageableTeam(m_model, ip)) {
        auto* choose = link(QStringLiteral("chooseAccess-") + ip.id, QStringLiteral("Choose Who Can Use It"),
                            Look::blueText);
        const Team chosen = *team;
        connect(choose, &QAbstractButton::clicked, this,
                [this, ip, chosen] { windowSheets(this).setCurrent(MacSheet::ipAccess(ip, chosen)); });
        buttons->addWidget(choose);
    }
    if (ip.owner.isPersonal()) {
        auto* release =
            link(QStringLiteral("release-") + ip.id, QStringLiteral("Release This IP"), P::destructive);
        const QString id = ip.id;
        connect(
            release, &QAbstractButton::clicked, this,
            [page, id] {
                if (page)
                    page->askToRelease(id, true);
            },
            Qt::QueuedConnection);
        buttons->addWidget(release);
    }
    buttons->addStretch(1);
    stack->addLayout(buttons);
    if (state.confirmingRelease) {
        auto* confirm = new QWidget;
        confirm->setObjectName(QStringLiteral("releaseConfirmation-") + ip.id);
        auto* column = Stack::vertical(confirm, 6);
        column->addWidget(new Text(QStringLiteral("Release ") + ip.addressText() + QStringLiteral("?"),
                                   CorvaneType::compactTitle()));
        column->addWidget(
            new Text(QStringLiteral("The address is gone for good and drops off your plan's next renewal, "
                                    "with no partial refund."),
                     CorvaneType::cardText().wrapping()));
        auto* row = Stack::row(12);
        auto* yes =
            new CorvaneVPNButton(QStringLiteral("releaseConfirm-") + ip.id, QStringLiteral("Release IP"),
                                 {CorvaneVPNButtonStyle::Variant::destructive, 32});
        yes->setEnabled(!state.releasing);
        auto* no = new CorvaneVPNButton(QStringLiteral("releaseCancel-") + ip.id, QStringLiteral("Cancel"),
                                        {CorvaneVPNButtonStyle::Variant::ghost, 32});
        const QString id = ip.id;
        connect(
            yes, &QAbstractButton::clicked, this,
            [page, ip] {
                if (page)
                    page->release(ip);
            },
            Qt::QueuedConnection);
        connect(
            no, &QAbstractButton::clicked, this,
            [page, id] {
                if (page)
                    page->askToRelease(id, false);
            },
            Qt::QueuedConnection);
        row->addWidget(yes);
        row->addWidget(no);
        row->addStretch(1);
        column->addLayout(row);
        stack->addWidget(confirm);
    }
    if (state.releaseError)
        stack->addWidget(
            new Text(*state.releaseError, CorvaneType::caption().colored(P::destructive).wrapping()));
    return box;
}

QWidget* DedicatedIPRow::pin(const DedicatedIP& ip) {
    auto* label = new QWidget;
    auto* column = Stack::vertical(label, 2);
    column->addWidget(new Text(QStringLiteral("Pin to the tray menu"), CorvaneType::itemText()));
    column->addWidget(
        new Text(QStringLiteral("Pinned IPs show first here and in the tray menu."), CorvaneType::caption()));
    auto* toggle = new CorvaneVPNToggle(QStringLiteral("pin-") + ip.id, label,
                                        m_model.preferences().pinnedDedicatedIPs().contains(ip.id));
    QPointer<DedicatedIPsPage> page(&m_page);
    const QString id = ip.id;
    connect(
        toggle, &CorvaneVPNToggle::toggled, this,
        [page, id](bool on) {
            if (page)
                page->setPinned(id, on);
        },
        Qt::QueuedConnection);
    return toggle;
}

} // namespace corvane
