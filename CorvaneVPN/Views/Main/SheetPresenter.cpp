#include "Views/Main/SheetPresenter.h"

#include "Views/Main/Screens.h"
#include "Views/Sheets/WindowSheets.h"

#include "Billing/MacSheets.h"

#include "Kit/Sheet/Sheet.h"

#include <QEvent>
#include <QWidget>

namespace corvane {

namespace {

Sheet* applicationSheet(QWidget* content) {
    auto* sheet = new Sheet(content);
    // Its content is made afresh for every value: a closed sheet's screen state goes with it.
    sheet->setApplicationWide(true);
    return sheet;
}

} // namespace

SheetPresenter::SheetPresenter(AppModel& model, BillingModel& billing, QWidget* content, MacSheets& sheets)
    : QObject(content), m_model(model), m_billing(billing), m_host(content), m_ownWindow(false),
      m_sheet(applicationSheet(content)) {
    connect(m_sheet, &Sheet::closed, this, &SheetPresenter::onClosed);
    m_host->installEventFilter(this);
    follow(&sheets);
}

SheetPresenter::SheetPresenter(AppModel& model, BillingModel& billing, QWidget* content)
    : QObject(content), m_model(model), m_billing(billing), m_host(content), m_ownWindow(true),
      m_sheet(applicationSheet(content)) {
    connect(m_sheet, &Sheet::closed, this, &SheetPresenter::onClosed);
    m_host->installEventFilter(this);
    // A content not yet in its window finds the window's router when it shows.
    if (m_host->isVisible())
        follow(&windowSheets(m_host));
}

// The sheet is the presenter's: it goes with it.
SheetPresenter::~SheetPresenter() {
    delete m_sheet;
}

QWidget* SheetPresenter::shownContent() const {
    return m_shown && m_sheet ? m_sheet->content() : nullptr;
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
    if (!m_sheets || !m_sheet)
        return;
    const std::optional<MacSheet>& wanted = m_sheets->current();
    if (wanted == m_shown)
        return;
    if (!wanted) {
        m_shown.reset();
        m_sheet->close();
        return;
    }
    if (!m_host->isVisible())
        return;
    m_shown = wanted;
    m_sheet->setContent(makeSheet(*wanted, m_model, m_billing, nullptr));
    m_sheet->open();
}

// Closed from inside, or by another application-wide sheet: the router forgets it.
void SheetPresenter::onClosed() {
    if (!m_shown)
        return;
    m_shown.reset();
    if (m_sheets)
        m_sheets->setCurrent(std::nullopt);
}

} // namespace corvane
