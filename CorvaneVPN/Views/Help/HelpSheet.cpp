/*
 * Lays out four contact cards: chat, copying the address, writing a mail and the guides. The
 * constructor reads the address and the chat link from the main bundle, turns them into texts and
 * click handlers, and hands these to contactCard, which builds the card and connects its button.
 * The mail card also controls a line of text under it, shown when the mail link could not be
 * opened.
 */
#include "Views/Help/HelpSheet.h"

#include "Views/Common/OpenURL.h"
#include "Views/Help/HelpTexts.h"

#include "Bundle/Bundle.h"
#include "Color/Palette.h"
#include "Kit/Controls/Button.h"
#include "Kit/Layout/Stack.h"
#include "Kit/Look/Look.h"
#include "Kit/Primitives/Card.h"
#include "Kit/Symbols/Symbol.h"
#include "Kit/Text/Text.h"
#include "Links/Links.h"
#include "Links/VersionText.h"
#include "Type/CorvaneType.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QSysInfo>
#include <QVBoxLayout>

namespace corvane {

namespace P = Corvane::Palette;
namespace T = HelpTexts;
using Variant = CorvaneVPNButtonStyle::Variant;

namespace {

// The symbol on a soft disc.
class SymbolDisc : public QWidget {
public:
    explicit SymbolDisc(const QString& symbol) {
        setFixedSize(32, 32);
        QHBoxLayout* row = Stack::horizontal(this, 0);
        row->addWidget(new SymbolView(symbol, SymbolStyle{14, Font::Weight::regular}, P::mutedForeground), 0,
                       Qt::AlignCenter);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Look::softFill.resolved());
        painter.drawEllipse(QRectF(rect()));
    }
};

// Builds one row of disc, texts and button inside a Card. An empty action is allowed and gives a
// disabled button. The click is connected with context as receiver, so Qt drops the connection
// when that object is destroyed; a handler that captures the sheet relies on this.
QWidget* contactCard(const QString& name, const QString& symbol, const QString& title, const QString& detail,
                     const QString& button, Variant variant, std::function<void()> action, QObject* context) {
    auto* content = new QWidget;
    QHBoxLayout* row = Stack::horizontal(content, 14);
    row->addWidget(new SymbolDisc(symbol), 0, Qt::AlignVCenter);
    QVBoxLayout* texts = Stack::column(2);
    texts->addWidget(new Text(title, CorvaneType::rowTitle()));
    // Under its title even where the row gives it room for more lines than it has.
    texts->addWidget(
        new Text(detail, CorvaneType::rowDetail().wrapping().aligned(Qt::AlignLeft | Qt::AlignTop)));
    // The texts take the spare width, which keeps the button at the far end of the row.
    row->addLayout(texts, 1);
    auto* press = new CorvaneVPNButton(name, button, {variant, 32});
    // Has to come before the connection below, which moves the action away and leaves nothing
    // dependable to test.
    press->setEnabled(bool(action));
    if (action)
        QObject::connect(press, &QAbstractButton::clicked, context, std::move(action));
    row->addWidget(press, 0, Qt::AlignVCenter);
    return new Card(16, 12, content);
}

} // namespace

HelpSheet::HelpSheet(QWidget* parent) : SheetFrame(T::title, T::subtitle, 520, std::nullopt, parent) {
    setObjectName(QStringLiteral("helpSheet"));
    const platform::Bundle& bundle = platform::Bundle::main();
    const QString address = T::supportAddress(bundle);
    // Stays empty when the bundle has no usable chat link. That one fact then selects the detail
    // text and, inside contactCard, turns the button off.
    std::function<void()> chat;
    if (const auto url = T::supportChatURL(bundle))
        chat = [url = *url] { openURL(url); };
    // A copy built without a chat link says why its button is off, and where to write instead.
    const QString chatDetail =
        chat ? QStringLiteral("Real people, usually within 15 minutes in business hours.")
             : QStringLiteral("Chat isn't set up in this copy of CorvaneVPN. Write to "
                              "us by email instead.");
    // The handler is passed by copy and may be empty here, unlike those of the other three cards.
    body()->addWidget(contactCard(QStringLiteral("chat"), QStringLiteral("message.fill"),
                                  QStringLiteral("WhatsApp"), chatDetail, QStringLiteral("Chat on WhatsApp"),
                                  Variant::cta, chat, this));
    body()->addWidget(contactCard(
        QStringLiteral("copyAddress"), QStringLiteral("envelope.fill"), QStringLiteral("Email"),
        QStringLiteral("Write to %1 for anything with attachments.").arg(address),
        QStringLiteral("Copy Address"), Variant::outline, [this] { copyAddress(); }, this));
    // Built once with the sheet, so the mail keeps the address, version and system name read at
    // this moment.
    const QUrl mail = T::mailURL(address, versionText(bundle), QSysInfo::prettyProductName());
    // A desktop without a mail app opens nothing; the person still gets a way to write.
    auto* mailMissing = new Text(QStringLiteral("No mail app opened on this computer. Copy the address above "
                                                "and write to %1 from the mail you use.")
                                     .arg(address),
                                 CorvaneType::rowDetail().colored(P::amberText).wrapping());
    mailMissing->setObjectName(QStringLiteral("mailMissing"));
    // Hidden until a click on the mail card fails to open the link. Each click sets the visibility
    // anew from the result of openURL, so a later success hides the line again.
    mailMissing->hide();
    // The handler holds the link by value and the text by pointer. The text is placed in the
    // sheet's body, and the sheet is also the receiver of the click, so the two end together.
    body()->addWidget(contactCard(
        QStringLiteral("writeEmail"), QStringLiteral("square.and.pencil"),
        QStringLiteral("Email from Your Mail App"),
        QStringLiteral("Opens a new message with this computer's app version filled in."),
        QStringLiteral("Write an Email"), Variant::outline,
        [mail, mailMissing] { mailMissing->setVisible(!openURL(mail)); }, this));
    // Added right after the mail card so that the message appears directly beneath the button that
    // caused it.
    body()->addWidget(mailMissing);
    body()->addWidget(contactCard(
        QStringLiteral("guides"), QStringLiteral("book.fill"), QStringLiteral("Guides"),
        QStringLiteral("Setup, payments and teams, step by step."), QStringLiteral("Open the Guides"),
        Variant::outline, [] { openURL(Links::website(QStringLiteral("/blog"))); }, this));
}

void HelpSheet::copyAddress() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    // Asks for the address again through the same function and bundle as the constructor, so the
    // copied address follows the same fallback rule as the one shown on the card.
    clipboard->setText(T::supportAddress(platform::Bundle::main()));
}

} // namespace corvane
