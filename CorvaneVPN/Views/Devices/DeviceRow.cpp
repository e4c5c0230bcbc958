/*
 * Builds one device's row and updates it in place. The constructor lays out the parts and chooses
 * between nameLine() and nameEditor() by whether a draft was given; showItem() then fills in what
 * depends on the device, and can be called again for another one. Clicks and typing leave through
 * the callbacks in DeviceRowActions, so the row itself changes no device.
 */
#include "Views/Devices/DeviceRow.h"

#include "Screens/Devices/DevicesDecisions.h"

#include "Color/Palette.h"
#include "Kit/Compose/BrandTextField.h"
#include "Kit/Controls/AbstractButton.h"
#include "Kit/Controls/Button.h"
#include "Kit/Controls/PlainButton.h"
#include "Kit/Layout/Stack.h"
#include "Kit/Look/Look.h"
#include "Kit/Status/StatusPill.h"
#include "Kit/Symbols/Symbol.h"
#include "Kit/Text/Text.h"
#include "Type/CorvaneType.h"
#include "Type/TextStyle.h"

#include <QLineEdit>
#include <QPainter>
#include <QShortcut>

namespace corvane {

namespace {

constexpr int kNameFieldMaxWidth = 260;

// A symbol that is a button: the rename pencil.
class SymbolButton : public AbstractButton {
public:
    SymbolButton(const QString& objectName, QString symbol, SymbolStyle style, Color color, QWidget* parent)
        : AbstractButton(objectName, parent), m_symbol(std::move(symbol)), m_style(style), m_color(color) {
        // The button is four pixels larger than the symbol's rounded box: a box side of 14.6 gives
        // 15 + 4 = 19 pixels each way.
        const int side = qRound(m_style.boxSide()) + 4;
        setFixedSize(side, side);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The color is resolved at each paint rather than once, so a repaint picks up whatever it
        // stands for by then.
        m_style.paint(painter, QRectF(rect()), m_symbol, m_color.resolved());
    }

private:
    QString m_symbol;
    SymbolStyle m_style;
    Color m_color;
};

// Leaves the button unconnected when the action is empty, since calling an empty std::function
// throws. The button is also the connection's context, which ends the connection with it.
void onClick(QAbstractButton* button, const std::function<void()>& action) {
    if (action)
        QObject::connect(button, &QAbstractButton::clicked, button, [action] { action(); });
}

} // namespace

DeviceRow::DeviceRow(const DeviceItem& item, std::optional<QString> draft, DeviceRowActions actions,
                     QWidget* parent)
    : QWidget(parent) {
    auto* row = Stack::horizontal(this, 14, Stack::Insets::symmetric(16, 12));
    m_icon = new SymbolView(DevicesDecisions::platformSymbol(item.device.platform), SymbolStyle{20},
                            Corvane::Palette::fgSoft, this);
    m_icon->setFrameWidth(28);
    row->addWidget(m_icon, 0, Qt::AlignVCenter);

    auto* column = Stack::column(2);
    // Only one of the two is built, so m_name, m_pill and m_pencil stay null in a row with a
    // draft, and m_field and m_save stay null in one without.
    column->addWidget(draft ? nameEditor(*draft, actions) : nameLine(actions));
    m_platform = new Text(QString(), CorvaneType::caption(), this);
    column->addWidget(m_platform);
    m_status = new Text(QString(), CorvaneType::caption(), this);
    m_status->setObjectName(QStringLiteral("device.status"));
    column->addWidget(m_status);
    row->addLayout(column, 1);

    // Both buttons are made for every row and showItem() shows one of them, so a row can pass from
    // this computer to another device without being rebuilt.
    m_signOut = new CorvaneVPNButton(QStringLiteral("device.signOut"), QStringLiteral("Sign Out"),
                                     {CorvaneVPNButtonStyle::Variant::outline, 32}, this);
    onClick(m_signOut, actions.signOut);
    row->addWidget(m_signOut, 0, Qt::AlignVCenter);
    m_remove = new CorvaneVPNButton(QStringLiteral("device.remove"), QStringLiteral("Remove"),
                                    {CorvaneVPNButtonStyle::Variant::destructive, 32}, this);
    onClick(m_remove, actions.remove);
    row->addWidget(m_remove, 0, Qt::AlignVCenter);
    // Comes last, because it writes to the icon, the texts and both buttons made above.
    showItem(item);
}

void DeviceRow::showItem(const DeviceItem& item) {
    m_icon->setName(DevicesDecisions::platformSymbol(item.device.platform));
    // Null in a row that holds the name editor, where the typed text must survive the update.
    if (m_name) {
        m_name->setText(item.device.name);
        // Equal values mean the pill is out of step: hidden (true) for this computer (true), or
        // shown for another device. isHidden() reads the pill's own flag, whereas isVisible()
        // would also be false while a parent is not on screen.
        if (m_pill->isHidden() == item.thisMac) {
            m_pill->setVisible(item.thisMac);
            // Outer layouts keep the name line's old size until it says otherwise.
            m_pill->parentWidget()->updateGeometry();
        }
        m_pencil->setAccessibleName(QStringLiteral("Rename ") + item.device.name);
    }
    m_platform->setText(DevicesDecisions::platformWord(item.device.platform) + QStringLiteral(" · app ") +
                        item.device.appVersion);
    m_status->setText(item.status);
    m_status->setStyle(CorvaneType::caption().colored(item.connected ? Corvane::Palette::green
                                                                     : Corvane::Palette::mutedForeground));
    m_thisMac = item.thisMac;
    m_signOut->setVisible(item.thisMac);
    m_remove->setVisible(!item.thisMac);
}

CorvaneVPNButton* DeviceRow::trailingButton() const {
    // Goes by the flag kept from the last showItem(), so the answer holds before the row is on
    // screen.
    return m_thisMac ? m_signOut : m_remove;
}

QWidget* DeviceRow::nameLine(const DeviceRowActions& actions) {
    auto* line = new QWidget(this);
    auto* row = Stack::horizontal(line, 8);
    // Empty until showItem() sets it; a name too long for the line is cut at its end with an
    // ellipsis.
    m_name = new Text(QString(), CorvaneType::itemTitle().eliding(Qt::ElideRight), line);
    m_name->setObjectName(QStringLiteral("device.name"));
    row->addWidget(m_name, 0, Qt::AlignVCenter);
    m_pill = new StatusPill(QStringLiteral("This computer"), StatusPill::Tone::blue, false, line);
    row->addWidget(m_pill, 0, Qt::AlignVCenter);
    auto* pencil = new SymbolButton(QStringLiteral("device.rename"), QStringLiteral("pencil"),
                                    SymbolStyle{11}, Corvane::Palette::fgFaint, line);
    onClick(pencil, actions.startRenaming);
    m_pencil = pencil;
    row->addWidget(pencil, 0, Qt::AlignVCenter);
    // Takes the spare width, which keeps the pill and pencil beside a short name.
    row->addStretch(1);
    return line;
}

QWidget* DeviceRow::nameEditor(const QString& draft, const DeviceRowActions& actions) {
    auto* editor = new QWidget(this);
    auto* row = Stack::horizontal(editor, 8);
    auto* field = new BrandTextField(QStringLiteral("device.nameField"), std::nullopt,
                                     QStringLiteral("Device name"), editor);
    field->setMaximumWidth(kNameFieldMaxWidth);
    field->setText(draft);
    m_field = field->lineEdit();
    row->addWidget(field, 1, Qt::AlignVCenter);

    m_save = new PlainButton(QStringLiteral("device.save"), QStringLiteral("Save"), editor);
    CorvaneType::link().colored(Look::blueText).apply(m_save);
    // Set by hand for the starting draft, because the textChanged connection below is made after
    // setText() and misses it.
    m_save->setEnabled(DevicesDecisions::canSave(draft));
    auto* cancel = new PlainButton(QStringLiteral("device.cancel"), QStringLiteral("Cancel"), editor);
    CorvaneType::quietLink().colored(Corvane::Palette::mutedForeground).apply(cancel);
    row->addWidget(m_save, 0, Qt::AlignVCenter);
    row->addWidget(cancel, 0, Qt::AlignVCenter);
    row->addStretch(1);

    // The callbacks are copied into the lambdas, since `actions` is a reference that need not
    // outlive the constructor.
    QObject::connect(m_field, &QLineEdit::textChanged, m_save,
                     [save = m_save, changed = actions.draftChanged](const QString& text) {
                         save->setEnabled(DevicesDecisions::canSave(text));
                         if (changed)
                             changed(text);
                     });
    onClick(m_save, actions.save);
    onClick(cancel, actions.cancel);
    if (actions.save)
        QObject::connect(m_field, &QLineEdit::returnPressed, m_field, [save = actions.save] { save(); });
    // Works only while the field itself has the focus, so Escape elsewhere in the window keeps its
    // own meaning.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), m_field, nullptr, nullptr, Qt::WidgetShortcut);
    if (actions.cancel)
        QObject::connect(escape, &QShortcut::activated, m_field, [cancel = actions.cancel] { cancel(); });
    // Lets the person type at once; for a field not yet on screen, Qt remembers the request.
    m_field->setFocus();
    return editor;
}

} // namespace corvane
