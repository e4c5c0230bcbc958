/*
 * Shows the windows that a security key's work calls for and hands them over as two callbacks, one
 * for the PIN and one for the touch. The PIN callback is a coroutine that opens a dialog and waits
 * for its end, depending only on the owner. The touch callback works on the prompter itself, so it
 * first checks a shared flag that the destructor clears.
 */
#include "Views/Common/SecurityKeyPrompter.h"

#include "Color/Palette.h"
#include "Kit/Compose/BrandTextField.h"
#include "Kit/Controls/Button.h"
#include "Kit/Layout/Stack.h"
#include "Kit/Text/Text.h"
#include "Type/CorvaneType.h"

#include <QApplication>
#include <QCoroSignal>
#include <QDialog>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>

namespace corvane {

namespace P = Corvane::Palette;
using Variant = CorvaneVPNButtonStyle::Variant;

namespace {

constexpr int kInset = 24;
constexpr int kSpacing = 16;
constexpr int kWidth = 360;
constexpr auto kPinWait = std::chrono::minutes(2);

class PromptWindow : public QDialog {
public:
    // Without an owner, over the window the person is using.
    explicit PromptWindow(QWidget* owner) : QDialog(owner ? owner->window() : QApplication::activeWindow()) {
        setFixedWidth(kWidth);
        Stack::vertical(this, kSpacing, Stack::Insets::all(kInset));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), P::popover.resolved());
    }
};

QCoro::Task<std::optional<QString>> askForPin(QPointer<QWidget> owner, int triesLeft) {
    auto window = std::make_unique<PromptWindow>(owner.data());
    window->setObjectName(QStringLiteral("security-key-pin"));
    window->setWindowTitle(QStringLiteral("Security key"));
    auto* layout = window->layout();
    layout->addWidget(
        new Text(SecurityKeyPrompter::pinMessage(triesLeft), CorvaneType::rowText().wrapping()));
    auto* field =
        new BrandTextField(QStringLiteral("security-key-pin-field"), QStringLiteral("PIN"), QString());
    field->lineEdit()->setEchoMode(QLineEdit::Password);
    layout->addWidget(field);
    auto* buttons = new QWidget;
    QHBoxLayout* row = Stack::horizontal(buttons, 12);
    Stack::addFlexibleSpace(row, 0);
    auto* cancel =
        new CorvaneVPNButton(QStringLiteral("pin-cancel"), QStringLiteral("Cancel"), {Variant::outline, 36});
    auto* confirm = new CorvaneVPNButton(QStringLiteral("pin-continue"), QStringLiteral("Continue"),
                                         {Variant::primary, 36});
    row->addWidget(cancel);
    row->addWidget(confirm);
    layout->addWidget(buttons);
    QDialog* dialog = window.get();
    QObject::connect(cancel, &CorvaneVPNButton::clicked, dialog, &QDialog::reject);
    QObject::connect(confirm, &CorvaneVPNButton::clicked, dialog, &QDialog::accept);
    QObject::connect(field->lineEdit(), &QLineEdit::returnPressed, dialog, &QDialog::accept);
    // `open` returns at once, so the wait is the coroutine's own and no nested event loop runs.
    window->open();
    // The owner's window may go while the prompt is up, and the prompt with it.
    const QPointer<QDialog> alive(dialog);
    // Gives no result when the wait runs out before the dialog is finished.
    const std::optional<int> result = co_await qCoro(dialog, &QDialog::finished, kPinWait);
    if (!alive) {
        // The owner has already deleted the dialog as its child, so the `unique_ptr` must let go
        // or it would be deleted twice. `field` went with it, hence the return before it is read.
        static_cast<void>(window.release());
        co_return std::nullopt;
    }
    // The field lets its text go, so that the one returned is the only copy left to wipe.
    QString pin = field->text();
    field->lineEdit()->clear();
    // An empty optional never equals `Accepted`, so a timeout ends like a cancel or a blank PIN:
    // with none.
    if (result != QDialog::Accepted || pin.isEmpty())
        co_return std::nullopt;
    co_return pin;
}

} // namespace

SecurityKeyPrompter::SecurityKeyPrompter(QWidget* owner) : m_owner(owner) {}

// `m_touchNote` is null if no note was shown or if it went with the owner's window, and deleting
// null does nothing.
SecurityKeyPrompter::~SecurityKeyPrompter() {
    *m_alive = false;
    delete m_touchNote.data();
}

QString SecurityKeyPrompter::pinMessage(int triesLeft) {
    // Only 1 to 3 tries are counted out: 1 gives "1 try left" and 3 gives "3 tries left", while 4,
    // 0 and the unknown -1 get the plain sentence.
    if (triesLeft > 0 && triesLeft <= 3)
        return QStringLiteral("Enter your security key's PIN. %1 %2 left before the key locks.")
            .arg(triesLeft)
            .arg(triesLeft == 1 ? QStringLiteral("try") : QStringLiteral("tries"));
    return QStringLiteral("Enter your security key's PIN.");
}

platform::passkeys::SecurityKeyPrompts SecurityKeyPrompter::prompts() {
    platform::passkeys::SecurityKeyPrompts prompts;
    prompts.pin = [owner = m_owner](int triesLeft) { return askForPin(owner, triesLeft); };
    prompts.touch = [this, alive = std::weak_ptr<bool>(m_alive)] {
        if (const auto held = alive.lock(); held && *held)
            showTouchNote();
    };
    return prompts;
}

void SecurityKeyPrompter::showTouchNote() {
    // One note at a time: further requests do nothing while it exists.
    if (m_touchNote)
        return;
    auto* note = new PromptWindow(m_owner.data());
    note->setObjectName(QStringLiteral("security-key-touch"));
    note->setWindowTitle(QStringLiteral("Security key"));
    note->layout()->addWidget(
        new Text(QStringLiteral("Touch your security key to continue."), CorvaneType::rowText().wrapping()));
    note->setModal(false);
    note->show();
    m_touchNote = note;
}

} // namespace corvane
