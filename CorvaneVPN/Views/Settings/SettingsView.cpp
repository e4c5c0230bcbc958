/*
 * Shows the settings window as a bar of tab buttons over a stack of pages that are made when first
 * selected. Clicks, requests from elsewhere and the constructor's first show all go through
 * select, which updates the buttons, brings the page forward or starts making it, and stores the
 * tab. The current tab, the finished pages and the tab being built are shared between select and
 * addPage, since a page can be ready after the user has moved on. Pages reach the main window and
 * the licences through callbacks that may be set after the pages exist.
 */
#include "Views/Settings/SettingsView.h"
#include "Type/CorvaneType.h"

#include "Views/Settings/AboutMenuItem.h"
#include "Views/Settings/AboutSettingsPage.h"
#include "Views/Settings/AccountSettingsPage.h"
#include "Views/Settings/GeneralSettingsPage.h"
#include "Views/Settings/NetworkSettingsPage.h"
#include "Views/Settings/NotificationSettingsPage.h"
#include "Views/Settings/ProtectionSettingsPage.h"

#include "Defaults/Defaults.h"

#include "Color/Palette.h"
#include "Kit/Controls/AbstractButton.h"
#include "Kit/Layout/CurrentPageStack.h"
#include "Kit/Layout/Stack.h"
#include "Kit/Page/StagedBuild.h"
#include "Kit/Paint/Shapes.h"
#include "Kit/Symbols/Symbol.h"
#include "Type/Font.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QVBoxLayout>

namespace corvane {

namespace P = Corvane::Palette;

namespace {

// A tab of the bar: its symbol over its label, tinted while selected.
class TabButton : public AbstractButton {
public:
    TabButton(SettingsTab tab, QWidget* parent)
        : AbstractButton(QStringLiteral("settingsTab-") + SettingsTabs::rawValue(tab), parent), m_tab(tab) {
        setText(SettingsTabs::label(tab));
        setCheckable(true);
        setFont(CorvaneType::tabLabel().font);
    }

    QSize sizeHint() const override {
        const qreal advance = QFontMetricsF(font()).horizontalAdvance(text());
        // A label 30 wide needs 46 with its margins and gets the minimum of 56; one 70 wide gets
        // 86.
        return {int(std::max<qreal>(56, advance + 16)), 52};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF shape = QRectF(rect()).adjusted(2, 2, -2, -2);
        // Selection wins over hover, so the chosen tab looks the same under the pointer.
        if (isChecked())
            Shapes::fillRounded(painter, shape, 6, Shapes::resolved(P::raised));
        else if (isHovered())
            Shapes::fillRounded(painter, shape, 6, Shapes::resolved(P::inset));
        const QColor colour = Shapes::resolved(isChecked() ? P::blue : P::mutedForeground);
        const SymbolStyle symbol{18, Font::Weight::regular};
        const qreal side = symbol.boxSide();
        symbol.paint(painter, QRectF((width() - side) / 2, 6, side, side), SettingsTabs::symbol(m_tab),
                     colour);
        painter.setPen(Shapes::resolved(isChecked() ? P::foreground : P::mutedForeground));
        painter.setFont(font());
        // The text area starts 2 below the symbol, at side + 8, and its height of height() - side
        // - 8 ends it exactly at the button's bottom edge.
        painter.drawText(QRectF(0, 6 + side + 2, width(), height() - side - 8),
                         Qt::AlignHCenter | Qt::AlignTop, text());
    }

    void onStateChanged(State was) override {
        // Fill and colours depend on the checked and hovered states, so each state change needs a
        // repaint.
        update();
        AbstractButton::onStateChanged(was);
    }

private:
    SettingsTab m_tab;
};

} // namespace

SettingsView::SettingsView(AppModel& model, BillingModel& billing, QWidget* parent)
    : SettingsView(model, billing, platform::Defaults::standard(), parent) {}

SettingsView::SettingsView(AppModel& model, BillingModel& billing, platform::Defaults& defaults,
                           QWidget* parent)
    : QWidget(parent), m_model(model), m_billing(billing), m_defaults(defaults),
      m_tab(SettingsTabs::stored(defaults.string(SettingsTabs::storageKey))) {
    setObjectName(QStringLiteral("settingsView"));
    setWindowTitle(title);
    setFixedWidth(kWidth);
    auto* stack = Stack::vertical(this, 0);
    auto* bar = new QWidget(this);
    auto* tabs = Stack::horizontal(bar, 0, {8, 6, 8, 6});
    tabs->addStretch(1);
    for (SettingsTab tab : SettingsTabs::all()) {
        auto* button = new TabButton(tab, bar);
        // However the change came (a click, the keys, assistive technology): a tab turned on is
        // chosen, and the chosen tab never turns off.
        connect(button, &QAbstractButton::toggled, this, [this, tab](bool on) {
            // A click on the chosen tab turns it off, which calls select with that same tab and
            // checks it again. Changes made by select itself match m_tab already and stop here.
            if (on ? tab != m_tab : tab == m_tab)
                select(on ? tab : m_tab);
        });
        m_tabs.insert(tab, button);
        tabs->addWidget(button);
    }
    tabs->addStretch(1);
    stack->addWidget(bar);
    auto* line = new QWidget(this);
    line->setFixedHeight(1);
    line->setObjectName(QStringLiteral("settingsTopLine"));
    stack->addWidget(line);
    auto* pages = new QWidget(this);
    m_stack = new CurrentPageStack(pages);
    m_build = new StagedBuild(pages);
    stack->addWidget(pages, 1);

    // Requests for a tab take the same path as a click; the connection ends with this view.
    connect(&SettingsTabRequests::shared(), &SettingsTabRequests::requested, this, &SettingsView::select);
    const SettingsTab shown = m_tab;
    m_tab = SettingsTab::about == shown ? SettingsTab::general : SettingsTab::about; // forces the first show
    // As m_tab now differs, select counts this as a change and writes the tab to the defaults, so
    // an unknown stored value is replaced by "general".
    select(shown);
}

void SettingsView::setOpenMainWindow(OpenMainWindow open) {
    m_openMainWindow = std::move(open);
}

void SettingsView::setShowLicences(std::function<void()> show) {
    m_showLicences = std::move(show);
}

// Does nothing until a callback has been set.
void SettingsView::openMainWindow(std::optional<MacSheet> sheet) const {
    if (m_openMainWindow)
        m_openMainWindow(std::move(sheet));
}

void SettingsView::select(SettingsTab tab) {
    const bool changed = m_tab != tab;
    // Must be set before the buttons change: their toggled handlers compare against m_tab, and
    // with the old value they would call select again from inside the loop.
    m_tab = tab;
    for (auto it = m_tabs.cbegin(); it != m_tabs.cend(); ++it)
        it.value()->setChecked(it.key() == tab);
    // A finished page is kept and only brought forward again. Otherwise it is made within this
    // call when no staged build is wanted, or handed to the staged build.
    if (m_pages.contains(tab))
        m_stack->setCurrentWidget(m_pages.value(tab));
    else if (!m_build->wanted())
        addPage(tab, makePage(tab));
    // On screen a tab's first page comes in over a few turns; the page shown stays until then.
    else if (!m_build->isRunning() || m_building != tab) {
        // Means something only while a build is running, so its initial value is harmless.
        // Selecting the same tab again during its build lets that build go on instead of starting
        // it over.
        m_building = tab;
        m_build->start([this, tab](QWidget*) { return makePage(tab); },
                       [this, tab](QWidget* page) { addPage(tab, page); });
    }
    // The choice is stored at once, even if the page is still being built; selecting the current
    // tab again writes nothing.
    if (changed)
        m_defaults.set(SettingsTabs::rawValue(tab), SettingsTabs::storageKey);
}

void SettingsView::addPage(SettingsTab tab, QWidget* page) {
    m_pages.insert(tab, page);
    m_stack->addWidget(page);
    // A staged page can arrive after another tab was chosen. It is kept for later, but comes
    // forward only if its tab is still the selected one.
    if (m_tab == tab)
        m_stack->setCurrentWidget(page);
}

QWidget* SettingsView::makePage(SettingsTab tab) {
    // Goes through the view rather than copying m_openMainWindow: the constructor already makes or
    // starts the first page, before setOpenMainWindow can be called, and that page must still
    // reach a callback set later.
    const auto open = [this](std::optional<MacSheet> sheet) { openMainWindow(std::move(sheet)); };
    switch (tab) {
    case SettingsTab::user:
        return new AccountSettingsPage(m_model, open, this);
    case SettingsTab::general:
        return new GeneralSettingsPage(m_model, this);
    case SettingsTab::notifications:
        return new NotificationSettingsPage(m_model, this);
    case SettingsTab::network:
        return new NetworkSettingsPage(m_model, this);
    case SettingsTab::protection:
        return new ProtectionSettingsPage(m_model, open, this);
    case SettingsTab::about:
        break;
    }
    auto* about = new AboutSettingsPage(m_model, open, this);
    // Looks up m_showLicences at the time of the call, for the same reason as the main window
    // callback above.
    about->setShowLicences([this] {
        if (m_showLicences)
            m_showLicences();
    });
    return about;
}

// The view paints the separator itself, at the place the layout gave the one-pixel child; that
// child's geometry is in this view's coordinates because it is a direct child.
void SettingsView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Shapes::resolved(P::popover));
    if (QWidget* line = findChild<QWidget*>(QStringLiteral("settingsTopLine")))
        painter.fillRect(line->geometry(), Shapes::resolved(P::border));
}

// Restoring the title sends another title change, but by then the title matches, so the nested
// call goes no further.
bool SettingsView::event(QEvent* event) {
    // Whatever sets another title, the window keeps its own.
    if (event->type() == QEvent::WindowTitleChange && windowTitle() != title)
        setWindowTitle(title);
    return QWidget::event(event);
}

} // namespace corvane
