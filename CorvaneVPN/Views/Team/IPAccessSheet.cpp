#include "Views/Team/IPAccessSheet.h"

#include "Views/Common/AccountComponents.h"

#include "Billing/PurchaseErrorText.h"
#include "Color/Palette.h"
#include "Kit/Controls/Button.h"
#include "Kit/Layout/Stack.h"
#include "Kit/Text/Text.h"
#include "Model/AppModel.h"
#include "Tasks/Launch.h"
#include "Teams/TeamModel.h"
#include "Type/CorvaneType.h"
#include "Type/TextStyles.h"

#include <QCheckBox>
#include <QPointer>

namespace corvane {

namespace P = Corvane::Palette;
using Variant = CorvaneVPNButtonStyle::Variant;

bool canSaveAccess(bool seeded, bool loadFailed, bool busy) {
    return seeded && !loadFailed && !busy;
}

QString accessSaveLabel(bool busy) {
    return busy ? QStringLiteral("Saving…") : QStringLiteral("Save");
}

IPAccessSheet::IPAccessSheet(AppModel& model, DedicatedIP ip, Team team, QWidget* parent)
    : SheetFrame(QStringLiteral("Who can use ") + ip.addressText(),
                 QStringLiteral("Members of ") + team.name +
                     QStringLiteral(" you tick can connect through this address."),
                 kSize.width(), kSize.height(), parent),
      m_model(model), m_ip(std::move(ip)), m_team(std::move(team)),
      m_teamModel(new TeamModel(model.billingHost(), m_team, this)),
      m_save(new CorvaneVPNButton(QStringLiteral("save-access"), accessSaveLabel(false),
                                  {Variant::primary, 40})) {
    setObjectName(QStringLiteral("ip-access-sheet"));
    setStyle({.padding = kInset,
              .spacing = kSpacing,
              .bodySpacing = kSpacing,
              .title = DisplayTitle{CorvaneType::sheetHeading}.style(),
              .done = SheetFrameStyle::DonePlace::none,
              .busyLocksBody = false,
              .message = SheetFrameStyle::Message::line,
              .messageLine = CorvaneType::errorLine().wrapping()});
    auto* list = new QWidget;
    m_rows = Stack::vertical(list, 6);
    m_rows->addStretch(1);
    body()->addWidget(list, 1);
    connect(m_save, &CorvaneVPNButton::clicked, this, &IPAccessSheet::save);
    setActions(
        new CorvaneVPNButton(QStringLiteral("cancel"), QStringLiteral("Cancel"), {Variant::outline, 40}),
        m_save);
    refresh();
}

void IPAccessSheet::showEvent(QShowEvent* event) {
    SheetFrame::showEvent(event);
    if (m_started)
        return;
    m_started = true;
    launch(load(), this);
}

// A failed load shows no text: the sheet has no rows and can't save.
QCoro::Task<> IPAccessSheet::load() {
    QCoro::Task<> loading = m_teamModel->loadMembers();
    co_await guarded(this, std::move(loading));
    m_loadFailed = m_teamModel->loadError().has_value();
    m_chosen.clear();
    for (const DedicatedIP::Member& member : m_ip.members)
        m_chosen.insert(member.id);
    m_seeded = true;
    rebuildRows();
    refresh();
}

void IPAccessSheet::rebuildRows() {
    while (m_rows->count() > 1) {
        QLayoutItem* item = m_rows->takeAt(0);
        delete item->widget();
        delete item;
    }
    int index = 0;
    for (const TeamMemberDetails& details : m_teamModel->members()) {
        if (details.member.invited)
            continue;
        const QString id = details.member.id;
        auto* row = new QWidget;
        QHBoxLayout* layout = Stack::horizontal(row, 8);
        auto* box = new QCheckBox;
        applyControlLook(box);
        box->setObjectName(QStringLiteral("member-") + id);
        box->setChecked(m_chosen.contains(id));
        connect(box, &QCheckBox::toggled, this, [this, id](bool on) {
            if (on)
                m_chosen.insert(id);
            else
                m_chosen.remove(id);
        });
        layout->addWidget(box, 0, Qt::AlignTop);
        auto* labels = new QWidget;
        QVBoxLayout* lines = Stack::vertical(labels, 1);
        const QString name = details.member.name.isEmpty() ? details.member.email : details.member.name;
        box->setAccessibleName(name);
        lines->addWidget(new Text(name, CorvaneType::itemText()));
        lines->addWidget(new Text(details.member.email, CorvaneType::caption()));
        layout->addWidget(labels, 1);
        m_rows->insertWidget(index++, row);
    }
}

void IPAccessSheet::refresh() {
    m_save->setText(accessSaveLabel(isBusy()));
    m_save->setEnabled(canSaveAccess(m_seeded, m_loadFailed, isBusy()));
    setMessage(m_error);
}

void IPAccessSheet::save() {
    if (!canSaveAccess(m_seeded, m_loadFailed, isBusy()))
        return;
    setBusy(true);
    m_error.reset();
    refresh();
    launch(runSave(QList<QString>(m_chosen.begin(), m_chosen.end())), this);
}

QCoro::Task<> IPAccessSheet::runSave(QList<QString> ids) {
    std::exception_ptr error;
    try {
        // The model's save outlives the sheet and refreshes the account.
        QCoro::Task<> saving = m_model.updateDedicatedIPAccess(m_ip.id, std::move(ids));
        co_await guarded(this, std::move(saving));
    } catch (const ContextDestroyed&) {
        throw;
    } catch (...) {
        error = std::current_exception();
    }
    setBusy(false);
    if (error) {
        m_error = purchaseErrorText(error, QStringLiteral("Couldn't save who can use it. Try again."));
        refresh();
        co_return;
    }
    refresh();
    dismiss();
}

} // namespace corvane
