#include "Views/UpdateRequired/UpdateRequiredView.h"

#include "Views/Common/Logo.h"
#include "Views/Common/ModelValues.h"
#include "Views/Common/OpenURL.h"
#include "Views/UpdateRequired/UpdateRequiredDecisions.h"

#include "Links/VersionText.h"
#include "Model/AppModel.h"
#include "Shell/AppUpdateCheck.h"
#include "Shell/BundleUpdateEntries.h"

#include "Bundle/Bundle.h"
#include "Color/Palette.h"
#include "Kit/Controls/Button.h"
#include "Kit/Layout/Stack.h"
#include "Kit/Support/PageReads.h"
#include "Kit/Text/Text.h"
#include "Tasks/Launch.h"
#include "Type/CorvaneType.h"
#include "Type/TextStyles.h"

#include <QKeyEvent>
#include <QPointer>

namespace corvane {

namespace P = Corvane::Palette;
namespace D = UpdateRequiredDecisions;

UpdateRequiredView::UpdateRequiredView(AppModel& model, AppUpdateCheck& updateCheck, QWidget* parent,
                                       const platform::Bundle* bundle)
    : QWidget(parent), m_model(model), m_updateCheck(updateCheck),
      m_bundle(bundle ? *bundle : platform::Bundle::main()) {
    setObjectName(QStringLiteral("updateRequired"));
    auto* column = Stack::vertical(this, 20, Stack::Insets::all(40));
    column->addStretch(1);
    column->addWidget(new Logo(this), 0, Qt::AlignHCenter);

    auto* texts = new QWidget(this);
    texts->setFixedWidth(400); // every window that shows it is wider
    auto* textColumn = Stack::vertical(texts, 8);
    auto* title = new Text(QStringLiteral("Update required"),
                           DisplayTitle{CorvaneType::title}.style().aligned(Qt::AlignHCenter), texts);
    textColumn->addWidget(title);
    textColumn->addWidget(
        new Text(QStringLiteral("This version of CorvaneVPN no longer works with our servers. Update "
                                "to the latest version to keep connecting."),
                 CorvaneType::lead().wrapping().aligned(Qt::AlignHCenter), texts));
    column->addWidget(texts, 0, Qt::AlignHCenter);

    auto* buttons = Stack::column(10);
    m_update = new CorvaneVPNButton(QStringLiteral("update"), QStringLiteral("Update CorvaneVPN"),
                                    {CorvaneVPNButtonStyle::Variant::primary, 40}, this);
    m_check = new CorvaneVPNButton(QStringLiteral("checkAgain"), D::checkLabel(false),
                                   {CorvaneVPNButtonStyle::Variant::ghost, 40}, this);
    buttons->addWidget(m_update, 0, Qt::AlignHCenter);
    buttons->addWidget(m_check, 0, Qt::AlignHCenter);
    column->addLayout(buttons);

    auto* version =
        new Text(QStringLiteral("Version ") + versionText(m_bundle), CorvaneType::finePrint(), this);
    version->setObjectName(QStringLiteral("version"));
    column->addWidget(version, 0, Qt::AlignHCenter);
    column->addStretch(1);

    connect(m_update, &CorvaneVPNButton::clicked, this, &UpdateRequiredView::update);
    connect(m_check, &CorvaneVPNButton::clicked, this, &UpdateRequiredView::checkAgain);
    m_reads = new PageReads(this, [this] { refresh(); });
    m_reads->refreshNow();
}

void UpdateRequiredView::refresh() {
    m_update->setEnabled(
        D::canUpdate((*m_reads)(m_model, AppValues::updater).get(), updateDownloadURL(m_bundle)));
    m_check->setText(D::checkLabel(m_checking));
    m_check->setEnabled(!m_checking);
}

void UpdateRequiredView::keyPressEvent(QKeyEvent* event) {
    // The update is the default action.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (m_update->isEnabled())
            update();
        return;
    }
    QWidget::keyPressEvent(event);
}

void UpdateRequiredView::update() {
    const std::optional<QUrl> download = updateDownloadURL(m_bundle);
    switch (D::updateAction(m_model.updater().get(), download)) {
    case D::UpdateAction::updater:
        m_model.updater()->checkForUpdates();
        break;
    case D::UpdateAction::download:
        openURL(*download);
        break;
    case D::UpdateAction::none:
        break;
    }
}

void UpdateRequiredView::checkAgain() {
    m_checking = true;
    m_reads->refreshNow();
    launch(runCheck(), this);
}

QCoro::Task<> UpdateRequiredView::runCheck() {
    QCoro::Task<> checking = m_updateCheck.check(true);
    co_await guarded(this, std::move(checking));
    m_checking = false;
    m_reads->refreshNow();
}

} // namespace corvane
