/*
 * Builds a sheet with two store cards side by side and a loading indicator under them, and ties
 * each of the three to a property of the screen object. Showing the sheet asks the screen to load;
 * its change signals then carry each link to StoreCard::setURL, which swaps the placeholder for a
 * code and a button. The screen's loaded signal is passed on as the sheet's own.
 */
#include "Views/Help/DownloadsSheet.h"

#include "Views/Common/OpenURL.h"
#include "Views/TwoFactor/QRCode.h"

#include "Color/Palette.h"
#include "Kit/Compose/StateContainer.h"
#include "Kit/Controls/PlainButton.h"
#include "Kit/Layout/Stack.h"
#include "Kit/Look/Look.h"
#include "Kit/Primitives/Card.h"
#include "Kit/Support/Shows.h"
#include "Kit/Text/Text.h"
#include "Type/CorvaneType.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace corvane {

namespace {

// Where a code will be once the store's link is known.
class CodePlaceholder : public QWidget {
public:
    CodePlaceholder() { setFixedSize(176, 176); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Look::softFill.resolved());
        painter.drawRoundedRect(QRectF(rect()), 8, 8);
    }
};

} // namespace

// One store's card: the code of its link and the button that opens it, or the placeholder.
class StoreCard : public Card {
public:
    // The code, the button and the placeholder are all made here and stay for the card's life;
    // setURL only changes which of them are visible.
    StoreCard(const QString& platform, const QString& store) : Card(18, 12, new QWidget) {
        QVBoxLayout* stack = Stack::vertical(content(), 12);
        stack->addWidget(new Text(platform, CorvaneType::rowTitle()), 0, Qt::AlignHCenter);
        m_code = new QRCode(QString(), QStringLiteral("QR code for CorvaneVPN on ") + platform);
        stack->addWidget(m_code, 0, Qt::AlignHCenter);
        m_open = new PlainButton(QStringLiteral("open:") + store, QStringLiteral("Open ") + store);
        CorvaneType::link().colored(Look::blueText).apply(m_open);
        // The handler reads m_url at the moment of the click, so a changed link needs no new
        // connection, and a click without a link does nothing.
        connect(m_open, &QAbstractButton::clicked, this, [this] {
            if (m_url)
                openURL(*m_url);
        });
        stack->addWidget(m_open, 0, Qt::AlignHCenter);
        m_placeholder = new CodePlaceholder;
        m_placeholder->setObjectName(QStringLiteral("placeholder:") + store);
        stack->addWidget(m_placeholder, 0, Qt::AlignHCenter);
    }

    void setURL(const std::optional<QUrl>& url) {
        m_url = url;
        // The fully encoded form puts a percent-encoded link into the code, a space as %20 for
        // instance. Without a link the text becomes empty.
        m_code->setText(url ? url->toString(QUrl::FullyEncoded) : QString());
        // Asked after setText, because hasCode depends on the text just set. A link that gives no
        // code leaves the button alone on the card: the placeholder stands for a missing link, not
        // for a missing code.
        m_code->setVisible(url && m_code->hasCode());
        m_open->setVisible(url.has_value());
        m_placeholder->setVisible(!url);
    }

private:
    std::optional<QUrl> m_url;
    QRCode* m_code;
    PlainButton* m_open;
    QWidget* m_placeholder;
};

DownloadsSheet::DownloadsSheet(BillingModel& billing, QWidget* parent)
    : SheetFrame(QStringLiteral("Get CorvaneVPN everywhere"),
                 QStringLiteral("Scan a code with your phone's camera, then sign in with the same account."),
                 560, std::nullopt, parent),
      m_screen(new DownloadsScreen(billing, this)) {
    setObjectName(QStringLiteral("downloadsSheet"));
    auto* content = new QWidget;
    QVBoxLayout* stack = Stack::vertical(content, SheetFrame::kSpacing);
    QHBoxLayout* cards = Stack::row(14);
    auto* appStore = new StoreCard(QStringLiteral("iPhone and iPad"), QStringLiteral("App Store"));
    auto* googlePlay = new StoreCard(QStringLiteral("Android"), QStringLiteral("Google Play"));
    // Equal stretch gives both cards the same share of the width, and the top alignment keeps them
    // level when their heights differ.
    cards->addWidget(appStore, 1, Qt::AlignTop);
    cards->addWidget(googlePlay, 1, Qt::AlignTop);
    stack->addLayout(cards);
    auto* loading = new LoadingIndicator;
    loading->setObjectName(QStringLiteral("loading"));
    stack->addWidget(loading, 0, Qt::AlignHCenter);
    body()->addWidget(content);

    using S = DownloadsScreen;
    shows(appStore, m_screen, &S::appStoreChanged, &S::appStore, &StoreCard::setURL);
    shows(googlePlay, m_screen, &S::googlePlayChanged, &S::googlePlay, &StoreCard::setURL);
    shows(loading, m_screen, &S::waitingChanged, &S::waiting, &QWidget::setVisible);
    connect(m_screen, &S::loaded, this, &DownloadsSheet::loaded);
}

void DownloadsSheet::showEvent(QShowEvent* event) {
    SheetFrame::showEvent(event);
    // Runs at each show event, not just the first, so load() has to bear being called again.
    m_screen->load();
}

} // namespace corvane
