#pragma once

#include "Kit/Disclosure/DisclosureDecisions.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <optional>

namespace corvane {

class BoolState;
class Card;
class EmptyCard;
class ExpandToggle;
class Reveal;
class SectionHeader;

// A titled section that shows the first `preview` rows of a list in a card, with a toggle in its
// header to show them all, the caller's controls (filters) while open, and an empty-state card.
// Whether the person expanded it is its own state: false at first, changed only by the toggle,
// kept when the rows or `forceOpen` change.
class ExpandableList : public QWidget {
    Q_OBJECT
public:
    // `controls` may be null for a section without controls.
    ExpandableList(const QString& objectName, const QString& title, std::optional<QString> summary,
                   int preview, bool forceOpen, std::optional<QString> empty, QWidget* controls = nullptr,
                   QWidget* parent = nullptr);

    // The rows, in display order (the list takes ownership; earlier rows are deleted).
    void setRows(const QList<QWidget*>& rows);
    // Rows built from items, one call of `row` per item.
    template <typename Items, typename RowBuilder> void setItems(const Items& items, RowBuilder row) {
        QList<QWidget*> rows;
        for (const auto& item : items)
            rows.append(row(item));
        setRows(rows);
    }
    void setForceOpen(bool forceOpen);

    bool isExpanded() const;
    ExpandableListLayout currentLayout() const;
    SectionHeader* header() const { return m_header; }
    ExpandToggle* toggle() const { return m_toggle; }
    QWidget* controls() const;
    // The card of rows, and the rows as given.
    Card* card() const { return m_card; }
    QList<QWidget*> rows() const { return m_rows; }
    EmptyCard* emptyCard() const { return m_emptyCard; }

private:
    void sync();
    void rebuildCard();

    int m_preview;
    bool m_forceOpen;
    std::optional<QString> m_empty;
    BoolState* m_expanded;
    BoolState* m_controlsShown;
    BoolState* m_extraShown;
    SectionHeader* m_header;
    ExpandToggle* m_toggle;
    Reveal* m_controls = nullptr;
    Card* m_card;
    Reveal* m_extra = nullptr;
    EmptyCard* m_emptyCard = nullptr;
    QList<QWidget*> m_rows;
};

} // namespace corvane
