#pragma once

#include "Screens/Billing/BillingScreen.h"

#include <QWidget>

namespace corvane {

class CorvaneVPNButton;
class PlainButton;
class StatusPill;
class Text;

// An add-on of the plan: its name with what the account holds, what it gives, and its buttons.
class AddonRow : public QWidget {
    Q_OBJECT
public:
    explicit AddonRow(const QString& id, QWidget* parent = nullptr);
    void setAddon(const AddonShown& addon);
    CorvaneVPNButton* add() const { return m_add; }
    CorvaneVPNButton* remove() const { return m_remove; }

private:
    Text* m_title;
    Text* m_summary;
    CorvaneVPNButton* m_add;
    CorvaneVPNButton* m_remove;
};

// A saved card: its label and currency, the default mark or the way to make it the default, and
// the way to remove it.
class SavedCardRow : public QWidget {
    Q_OBJECT
public:
    explicit SavedCardRow(const QString& id, QWidget* parent = nullptr);
    void setCard(const CardShown& card);
    CorvaneVPNButton* makeDefault() const { return m_makeDefault; }
    CorvaneVPNButton* remove() const { return m_remove; }

private:
    Text* m_label;
    Text* m_detail;
    StatusPill* m_default;
    CorvaneVPNButton* m_makeDefault;
    CorvaneVPNButton* m_remove;
};

// A receipt: what it was for, when, a refund's mark, the total and the way to save it as a PDF.
class ReceiptRow : public QWidget {
    Q_OBJECT
public:
    explicit ReceiptRow(const QString& id, QWidget* parent = nullptr);
    void setReceipt(const ReceiptShown& receipt);
    PlainButton* save() const { return m_save; }

private:
    Text* m_title;
    Text* m_detail;
    StatusPill* m_mark;
    Text* m_total;
    PlainButton* m_save;
};

} // namespace corvane
