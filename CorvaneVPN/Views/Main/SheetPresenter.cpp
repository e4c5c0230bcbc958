#include "Views/Main/SheetPresenter.h"

#include "Views/Main/Screens.h"
#include "Views/Sheets/WindowSheets.h"

#include "Billing/MacSheets.h"

#include "Kit/Sheet/SheetHost.h"

#include <QEvent>
#include <QWidget>

namespace corvane {

SheetPresenter::SheetPresenter(AppModel& model, BillingModel& billing, QWidget* content, MacSheets& sheets)
    : QObject(content), m_model(model), m_billing(billing), m_host(content), m_ownWindow(false) {
    m_host->installEventFilter(this);
    follow(&sheets);
}

SheetPresenter::SheetPresenter(AppModel& model, BillingModel& billing, QWidget* content)
    : QObject(content), m_model(model), m_billing(billing), m_host(content), m_ownWindow(true) {
    m_host->installEventFilter(this);
    // A content not yet in its window finds the window's router when it shows.
    if (m_host->isVisible())
        follow(&windowSheets(m_host));
}

void SheetPresenter::follow(MacSheets* sheets) {
    if (m_sheets == sheets)
        return;
    if (m_sheets)
        disconnect(m_sheets, nullptr, this, nullptr);
    m_sheets = sheets;
    connect(m_sheets, &MacSheets::currentChanged, this, &SheetPresenter::sync);
    sync();
}

bool SheetPresenter::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_host && event->type() == QEvent::Show) {
        if (m_ownWindow)
            follow(&windowSheets(m_host));
        sync();
    }
    return QObject::eventFilter(watched, event);
}

void SheetPresenter::sync() {
    if (!m_sheets)
        return;
    const std::optional<MacSheet>& wanted = m_sheets->current();
    if (wanted == m_shown)
        return;
    SheetHost* host = SheetHost::of(m_host);
    if (!wanted) {
        m_shown.reset();
        m_content = nullptr;
        host->dismiss();
        return;
    }
    if (!m_host->isVisible())
        return;
    // Made afresh for every value: a replaced sheet's screen state goes with it.
    m_shown = wanted;
    m_content = makeSheet(*wanted, m_model, m_billing, nullptr);
    disconnect(host, &SheetHost::presentedChanged, this, nullptr);
    host->present(m_content, true);
    connect(host, &SheetHost::presentedChanged, this, &SheetPresenter::onPresentedChanged);
}

void SheetPresenter::onPresentedChanged(QWidget* content) {
    // Closed from inside (its content may already be gone), or replaced by a sheet this presenter
    // did not make.
    if (m_shown && (content == nullptr || content != m_content)) {
        m_shown.reset();
        m_content = nullptr;
        if (m_sheets)
            m_sheets->setCurrent(std::nullopt);
    }
}

} // namespace corvane
