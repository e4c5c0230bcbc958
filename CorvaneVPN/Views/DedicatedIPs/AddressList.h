#pragma once

#include <QHash>
#include <QList>
#include <QWidget>

class QVBoxLayout;

namespace corvane {

class BoolState;
class Card;
class DedicatedIPRow;
class DedicatedIPsScreen;
class ExpandToggle;
class FilterChip;
class Reveal;
class RowDivider;
class SectionHeader;

// The addresses of the dedicated IPs page: a section whose card shows the first three rows, with
// a toggle in its header to show them all and the owner filters while open. Each address keeps its
// row (and the divider over it) while it is listed; the rows only move between the card and the
// part that opens.
class AddressList : public QWidget {
    Q_OBJECT
public:
    explicit AddressList(DedicatedIPsScreen& screen, QWidget* parent = nullptr);

    ExpandToggle* toggle() const { return m_toggle; }
    bool isExpanded() const;
    // The rows in the order shown.
    QList<DedicatedIPRow*> rows() const;

    static constexpr int kPreview = 3;

private:
    void showRows();
    void showChips();
    void sync();

    DedicatedIPsScreen& m_screen;
    BoolState* m_expanded;
    BoolState* m_controlsShown;
    BoolState* m_extraShown;
    SectionHeader* m_header;
    ExpandToggle* m_toggle;
    QWidget* m_chips;
    QList<FilterChip*> m_chipButtons;
    Card* m_card;
    QWidget* m_column;
    QVBoxLayout* m_first;
    QWidget* m_extra;
    QVBoxLayout* m_rest;
    Reveal* m_extraReveal;
    QHash<QString, DedicatedIPRow*> m_rowOf;
    QHash<QString, RowDivider*> m_dividerOf;
    QStringList m_order;
};

} // namespace corvane
