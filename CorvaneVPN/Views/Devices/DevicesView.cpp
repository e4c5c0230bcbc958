#include "Views/Devices/DevicesView.h"
#include "Views/Sheets/WindowSheets.h"

#include "Views/Common/ContentSlot.h"
#include "Views/Common/ModelValues.h"
#include "Views/Common/SignOutConfirmation.h"
#include "Views/Devices/DeviceRemoval.h"
#include "Views/Devices/DeviceRow.h"
#include "Views/Devices/DevicesDecisions.h"

#include "Billing/BillingModel.h"
#include "Billing/MacSheets.h"
#include "Color/Palette.h"
#include "Kit/Components/UsageBar.h"
#include "Kit/Controls/Button.h"
#include "Kit/Controls/PlainButton.h"
#include "Kit/Disclosure/ExpandableList.h"
#include "Kit/Layout/Stack.h"
#include "Kit/Look/Environment.h"
#include "Kit/Look/Look.h"
#include "Kit/Look/LookType.h"
#include "Kit/Page/Headers.h"
#include "Kit/Page/PageColumn.h"
#include "Kit/Paint/Shapes.h"
#include "Kit/Primitives/Card.h"
#include "Kit/Support/PageReads.h"
#include "Kit/Text/Text.h"
#include "Model/AppModel.h"
#include "Tasks/Launch.h"
#include "Type/CorvaneType.h"
#include "Type/TextStyle.h"

#include <QPainter>
#include <QPointer>
#include <QTimer>

namespace corvane {

namespace D = DevicesDecisions;

namespace {

constexpr qreal kBannerRadius = 12;

class SoftBox : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        Shapes::fillRounded(painter, QRectF(rect()), kBannerRadius, Shapes::resolved(Look::softFill));
    }
};

QCoro::Task<> renameThenClose(QPointer<AppModel> model, QString id, QString name, QPointer<DevicesView> view,
                              std::function<void(QString)> closeIfStill) {
    if (!model)
        co_return;
    const bool renamed = co_await model->renameDevice(id, name);
    if (renamed && view && closeIfStill)
        closeIfStill(id);
}

QCoro::Task<> loadAddonsIfNeeded(QPointer<BillingModel> billing) {
    if (billing && billing->addons().isEmpty())
        co_await billing->load();
}

} // namespace

DevicesView::DevicesView(AppModel& model, BillingModel& billing, QWidget* parent, TimerSource& timers)
    : QWidget(parent), m_model(model), m_billing(billing) {
    setObjectName(QStringLiteral("devicesView"));
    m_removal = new DeviceRemoval(model, timers, this);
    Stack::vertical(this, 0);
    m_page = new PageColumn(18, false, this);
    layout()->addWidget(m_page);

    m_header = new PageHeader(QStringLiteral("Devices"), D::subtitle(model.devices().limit));
    m_page->addWidget(m_header);
    m_usageSlot = new ContentSlot(m_page);
    m_page->addWidget(m_usageSlot);
    m_list = new ExpandableList(QStringLiteral("devices.list"), QStringLiteral("Signed in"), QString(), 1,
                                false, std::nullopt);
    m_page->addWidget(m_list);
    m_bannerSlot = new ContentSlot(m_page);
    m_page->addWidget(m_bannerSlot);
    m_offerSlot = new ContentSlot(m_page);
    m_page->addWidget(m_offerSlot);
    m_hintSlot = new ContentSlot(m_page);
    m_page->addWidget(m_hintSlot);

    m_reads = new PageReads(this, [this] { sync(); });
    m_reads->watch(m_removal, &DeviceRemoval::changed);
    m_reads->refreshNow();
}

void DevicesView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!EnvironmentValues::isSnapshotRendering(this))
        launch(loadAddonsIfNeeded(QPointer<BillingModel>(&m_billing)), this);
}

void DevicesView::sync() {
    const DeviceList& devices = (*m_reads)(m_model, AppValues::devices);
    const std::optional<QString>& deviceID = (*m_reads)(m_model, AppValues::deviceID);
    const std::optional<Device>& pending = m_removal->pending();
    const QList<Device> visible = D::visibleDevices(devices.devices, deviceID, m_removal->hiddenIDs());
    const qint64 n = visible.size();
    const qint64 limit = devices.limit;

    if (m_header->subtitle())
        m_header->subtitle()->setText(D::subtitle(limit));

    // Usage.
    const D::Usage usage = D::usage(n, limit);
    auto* usageBlock = new QWidget;
    auto* usageColumn = Stack::vertical(usageBlock, 8);
    auto* usageRow = Stack::row(8);
    usageRow->addWidget(new Text(QStringLiteral("In use"), CorvaneType::itemTitle(), usageBlock));
    usageRow->addStretch(1);
    m_usageText = new Text(usage.text, Look::figure(), usageBlock);
    m_usageText->setObjectName(QStringLiteral("devices.inUse"));
    usageRow->addWidget(m_usageText);
    usageColumn->addLayout(usageRow);
    usageColumn->addWidget(
        new UsageBar(usage.fraction, usage.full ? Look::amberText : Corvane::Palette::green, usageBlock));
    m_usageSlot->setContent(usageBlock);

    // The list.
    if (m_list->header()->summary())
        m_list->header()->summary()->setText(D::summaryText(visible, deviceID));
    rebuildRows(visible, deviceID);

    // The undo banner: Undo only until the removal call has started.
    m_undoBanner = nullptr;
    m_undoButton = nullptr;
    if (pending) {
        auto* banner = new SoftBox;
        banner->setObjectName(QStringLiteral("devices.undoBanner"));
        auto* row = Stack::horizontal(banner, 8, Stack::Insets::all(12));
        row->addWidget(new Text(pending->name + QStringLiteral(" was signed out and its VPN stopped."),
                                CorvaneType::message().wrapping(), banner),
                       1);
        if (m_removal->canUndo()) {
            m_undoButton = new CorvaneVPNButton(QStringLiteral("devices.undo"), QStringLiteral("Undo"),
                                                {CorvaneVPNButtonStyle::Variant::outline, 30}, banner);
            connect(m_undoButton, &QAbstractButton::clicked, m_removal, &DeviceRemoval::undo);
            row->addWidget(m_undoButton, 0, Qt::AlignVCenter);
        }
        m_undoBanner = banner;
    }
    m_bannerSlot->setContent(m_undoBanner);

    // More slots.
    m_offerCard = nullptr;
    m_addButton = nullptr;
    if (const auto offer = D::extraDevicesOffer((*m_reads)(m_model, AppValues::subscription),
                                                (*m_reads)(m_billing, BillingValues::addons), limit)) {
        auto* content = new QWidget;
        auto* row = Stack::horizontal(content, 12);
        auto* texts = Stack::column(4);
        texts->addWidget(new Text(offer->title, CorvaneType::rowTitle(), content));
        texts->addWidget(new Text(offer->detail, CorvaneType::rowDetail().wrapping(), content));
        row->addLayout(texts, 1);
        Stack::addFlexibleSpace(row, 12);
        m_addButton = new CorvaneVPNButton(QStringLiteral("devices.add"), QStringLiteral("Add"),
                                           {CorvaneVPNButtonStyle::Variant::outline, 32}, content);
        const std::optional<WebPayments>& payments = (*m_reads)(m_billing, BillingValues::webPayments);
        m_addButton->setEnabled(!payments || payments->enabled);
        connect(m_addButton, &QAbstractButton::clicked, this, [this, currency = offer->currency] {
            windowSheets(this).setCurrent(MacSheet::checkout(D::extraDevicesOrder(currency)));
        });
        row->addWidget(m_addButton, 0, Qt::AlignVCenter);
        m_offerCard = new Card(16, 12, content);
        m_offerCard->setObjectName(QStringLiteral("devices.offer"));
    }
    m_offerSlot->setContent(m_offerCard);

    // The hint.
    const std::optional<User>& user = (*m_reads)(m_model, AppValues::user);
    const D::Hint hint = D::hint(n, limit, user ? std::optional(user->email) : std::nullopt);
    auto* hintContent = new QWidget;
    auto* hintColumn = Stack::vertical(hintContent, 6);
    m_hintTitle = new Text(hint.title, CorvaneType::rowTitle(), hintContent);
    m_hintTitle->setObjectName(QStringLiteral("devices.hintTitle"));
    hintColumn->addWidget(m_hintTitle);
    hintColumn->addWidget(new Text(hint.text, CorvaneType::rowDetail().wrapping(), hintContent));
    auto* downloads =
        new PlainButton(QStringLiteral("devices.downloads"), QStringLiteral("Download Links"), hintContent);
    CorvaneType::quietLink().colored(Look::blueText).apply(downloads);
    connect(downloads, &QAbstractButton::clicked, this,
            [this] { windowSheets(this).setCurrent(MacSheet::downloads()); });
    hintColumn->addWidget(downloads, 0, Qt::AlignLeft);
    m_hintSlot->setContent(new Card(16, 12, hintContent));
}

void DevicesView::rebuildRows(const QList<Device>& visible, const std::optional<QString>& deviceID) {
    const QDateTime now = m_reads->now();
    // Where a connected device is: the city of its last place.
    m_reads->declare(m_model, AppValues::locations);
    // A renamed device that left the list closes its editor.
    if (m_renamingID && std::none_of(visible.begin(), visible.end(),
                                     [&](const Device& device) { return device.id == *m_renamingID; }))
        m_renamingID.reset();
    m_list->setItems(visible, [&](const Device& device) -> QWidget* {
        std::optional<QString> city;
        if (device.lastLocationCode)
            if (const std::optional<Location> location = m_model.location(*device.lastLocationCode))
                city = location->city;
        DeviceRowSpec spec{device, D::isThisMac(device, deviceID), D::statusText(device, city, now),
                           device.state == Device::State::connected,
                           m_renamingID == device.id ? std::optional(m_draftName) : std::nullopt};
        DeviceRowActions actions{
            .signOut = [this] { confirmSignOut(); },
            .remove = [this, device] { m_removal->remove(device); },
            .startRenaming = [this, device] { startRenaming(device); },
            .draftChanged = [this](const QString& text) { m_draftName = text; },
            .save = [this, device] { save(device); },
            .cancel =
                [this] {
                    m_renamingID.reset();
                    m_reads->request();
                },
        };
        return new DeviceRow(spec, std::move(actions));
    });
}

void DevicesView::confirmSignOut() {
    corvane::confirmSignOut(this, m_model, signOutMessage(m_model.devices().limit));
}

void DevicesView::startRenaming(const Device& device) {
    m_draftName = device.name;
    m_renamingID = device.id;
    m_reads->request();
}

void DevicesView::save(const Device& device) {
    const std::optional<QString> name = D::renamedTo(m_draftName, device.name);
    if (!name) {
        m_renamingID.reset();
        m_reads->request();
        return;
    }
    launch(renameThenClose(QPointer<AppModel>(&m_model), device.id, *name, QPointer<DevicesView>(this),
                           [self = QPointer<DevicesView>(this)](const QString& id) {
                               if (self && self->m_renamingID == id) {
                                   self->m_renamingID.reset();
                                   self->m_reads->request();
                               }
                           }));
}

} // namespace corvane
