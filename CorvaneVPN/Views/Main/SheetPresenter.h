#pragma once

#include "Billing/MacSheet.h"

#include <QObject>
#include <QPointer>

#include <optional>

class QWidget;

namespace corvane {

class AppModel;
class BillingModel;
class MacSheets;
class Sheet;

// Shows the application-wide sheet that a router holds over a window's content, in a sheet of its
// own: a new value replaces the content, none closes it, and a sheet closed from inside (its Done
// button, Escape, a click beside it) or by another application-wide sheet sets the router back to
// none. A request made while the content is not on screen waits there until it is.
class SheetPresenter : public QObject {
    Q_OBJECT
public:
    // Over a router handed in.
    SheetPresenter(AppModel& model, BillingModel& billing, QWidget* content, MacSheets& sheets);
    // Over the router of the window the content is shown in (see windowSheets()).
    SheetPresenter(AppModel& model, BillingModel& billing, QWidget* content);
    ~SheetPresenter() override;

    // The sheet on screen now and the content made for it.
    const std::optional<MacSheet>& shown() const { return m_shown; }
    QWidget* shownContent() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void follow(MacSheets* sheets);
    void sync();
    void onClosed();

    AppModel& m_model;
    BillingModel& m_billing;
    QWidget* m_host;
    bool m_ownWindow;
    QPointer<MacSheets> m_sheets;
    QPointer<Sheet> m_sheet;
    std::optional<MacSheet> m_shown;
};

} // namespace corvane
