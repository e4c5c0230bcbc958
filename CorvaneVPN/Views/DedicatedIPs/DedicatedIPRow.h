#pragma once

#include "Screens/DedicatedIPs/DedicatedIPItem.h"

#include <QList>
#include <QWidget>

namespace corvane {

class AbstractButton;
class Chevron;
class CopyField;
class CorvaneVPNButton;
class CorvaneVPNToggle;
class DedicatedIPsScreen;
class FlagBadge;
class PlainButton;
class StatusPill;
class SymbolView;
class Text;
class UsageBar;

// One address of the dedicated IPs page: a header that opens and closes it and, while open, the
// address with connect, the residential block, health, who may use it and the pin. It is made once
// for its address and shows each item the screen gives it in place.
class DedicatedIPRow : public QWidget {
    Q_OBJECT
public:
    DedicatedIPRow(DedicatedIPsScreen& screen, const DedicatedIPItem& item, QWidget* parent = nullptr);

    void setItem(const DedicatedIPItem& item);
    const DedicatedIPItem& item() const { return m_item; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* makeHeader();
    QWidget* makeDetails();
    QWidget* makeResidential();
    QWidget* makeHealth();
    QWidget* makeAccess();
    QWidget* makePin();
    void showMembers(const QList<DedicatedIP::Member>& members);

    DedicatedIPsScreen& m_screen;
    const QString m_id;
    DedicatedIPItem m_item;

    AbstractButton* m_header = nullptr;
    FlagBadge* m_flag = nullptr;
    Text* m_title = nullptr;
    Text* m_address = nullptr;
    Text* m_owner = nullptr;
    StatusPill* m_statePill = nullptr;
    StatusPill* m_residentialPill = nullptr;
    Chevron* m_chevron = nullptr;

    QWidget* m_details = nullptr;
    CopyField* m_copy = nullptr;
    CorvaneVPNButton* m_connect = nullptr;

    QWidget* m_residential = nullptr;
    Text* m_provider = nullptr;
    QWidget* m_upstream = nullptr;
    Text* m_upstreamDot = nullptr;
    Text* m_upstreamText = nullptr;
    QWidget* m_fallbackRow = nullptr;
    CorvaneVPNButton* m_fallback = nullptr;
    Text* m_fallbackError = nullptr;
    UsageBar* m_usageBar = nullptr;
    Text* m_usageText = nullptr;
    QWidget* m_topUpRow = nullptr;
    Text* m_trafficNote = nullptr;

    StatusPill* m_healthPill = nullptr;
    Text* m_checked = nullptr;
    QList<QWidget*> m_healthRows;
    QList<SymbolView*> m_healthSymbols;
    QList<Text*> m_healthTexts;

    QWidget* m_members = nullptr;
    QList<QWidget*> m_memberRows;
    Text* m_onlyYou = nullptr;
    QWidget* m_accessButtons = nullptr;
    PlainButton* m_chooseAccess = nullptr;
    PlainButton* m_release = nullptr;
    QWidget* m_confirmation = nullptr;
    Text* m_confirmationTitle = nullptr;
    CorvaneVPNButton* m_confirmRelease = nullptr;
    Text* m_releaseError = nullptr;

    CorvaneVPNToggle* m_pin = nullptr;
};

} // namespace corvane
