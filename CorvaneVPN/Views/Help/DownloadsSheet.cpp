#include "Views/Help/DownloadsSheet.h"

#include "Views/Common/ModelValues.h"
#include "Views/Common/OpenURL.h"
#include "Views/TwoFactor/QRCode.h"

#include "Billing/BillingModel.h"
#include "Color/Palette.h"
#include "Kit/Compose/StateContainer.h"
#include "Kit/Controls/PlainButton.h"
#include "Kit/Layout/Stack.h"
#include "Kit/Look/Look.h"
#include "Kit/Primitives/Card.h"
#include "Kit/Support/PageReads.h"
#include "Kit/Text/Text.h"
#include "Tasks/Launch.h"
#include "Type/CorvaneType.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace corvane {

namespace P = Corvane::Palette;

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

QWidget* storeCard(const QString& platform, const QString& store, const std::optional<QUrl>& url,
                   QObject* context) {
    auto* content = new QWidget;
    QVBoxLayout* stack = Stack::vertical(content, 12);
    stack->addWidget(new Text(platform, CorvaneType::rowTitle()), 0, Qt::AlignHCenter);
    if (url) {
        stack->addWidget(new QRCode(url->toString(QUrl::FullyEncoded),
                                    QStringLiteral("QR code for CorvaneVPN on ") + platform),
                         0, Qt::AlignHCenter);
        auto* open = new PlainButton(QStringLiteral("open:") + store, QStringLiteral("Open ") + store);
        CorvaneType::link().colored(Look::blueText).apply(open);
        QObject::connect(open, &QAbstractButton::clicked, context, [url = *url] { openURL(url); });
        stack->addWidget(open, 0, Qt::AlignHCenter);
    } else {
        auto* placeholder = new CodePlaceholder;
        placeholder->setObjectName(QStringLiteral("placeholder:") + store);
        stack->addWidget(placeholder, 0, Qt::AlignHCenter);
    }
    return new Card(18, 12, content);
}

} // namespace

DownloadsSheet::DownloadsSheet(BillingModel& billing, QWidget* parent)
    : SheetFrame(QStringLiteral("Get CorvaneVPN everywhere"),
                 QStringLiteral("Scan a code with your phone's camera, then sign in with the same account."),
                 560, std::nullopt, parent),
      m_billing(billing) {
    setObjectName(QStringLiteral("downloadsSheet"));
    m_reads = new PageReads(this, [this] { rebuild(); });
    m_reads->refreshNow();
}

void DownloadsSheet::showEvent(QShowEvent* event) {
    SheetFrame::showEvent(event);
    launch(load(), this);
}

QCoro::Task<> DownloadsSheet::load() {
    if (!m_billing.webPayments()) {
        QCoro::Task<> loading = m_billing.load();
        co_await guarded(this, std::move(loading));
    }
    Q_EMIT loaded();
}

void DownloadsSheet::rebuild() {
    if (m_content) {
        m_content->hide();
        m_content->setParent(nullptr);
        m_content->deleteLater();
    }
    m_content = new QWidget;
    QVBoxLayout* stack = Stack::vertical(m_content, SheetFrame::kSpacing);
    const auto& web = (*m_reads)(m_billing, BillingValues::webPayments);
    QHBoxLayout* cards = Stack::row(14);
    cards->addWidget(storeCard(QStringLiteral("iPhone and iPad"), QStringLiteral("App Store"),
                               web ? web->appStoreURL : std::nullopt, this),
                     1, Qt::AlignTop);
    cards->addWidget(storeCard(QStringLiteral("Android"), QStringLiteral("Google Play"),
                               web ? web->googlePlayURL : std::nullopt, this),
                     1, Qt::AlignTop);
    stack->addLayout(cards);
    if (!web) {
        auto* loading = new LoadingIndicator;
        loading->setObjectName(QStringLiteral("loading"));
        stack->addWidget(loading, 0, Qt::AlignHCenter);
    }
    body()->addWidget(m_content);
}

} // namespace corvane
