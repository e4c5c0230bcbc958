#pragma once

#include "Kit/Controls/AbstractButton.h"
#include "Kit/Primitives/Card.h"

#include <optional>

namespace corvane {

class BoolState;
class Chevron;
class Reveal;
class RowDivider;
class Text;

// The header of a disclosure card: title, optional summary, "Show"/"Hide" and a chevron, padded,
// and clickable all over.
class DisclosureHeader : public AbstractButton {
    Q_OBJECT
public:
    DisclosureHeader(const QString& title, std::optional<QString> summary, QWidget* parent = nullptr);

    void setOpen(bool open);
    Text* title() const { return m_title; }
    Text* summary() const { return m_summary; }
    Text* control() const { return m_control; }
    Chevron* chevron() const { return m_chevron; }

protected:
    void paintEvent(QPaintEvent* event) override;
    // The ring follows the card's corners: all four while closed, the top two while open.
    QPainterPath focusShape() const override;

private:
    bool m_open = false;
    Text* m_title;
    Text* m_summary = nullptr;
    Text* m_control;
    Chevron* m_chevron;
};

// A card whose header opens and closes the content under it. It starts closed; a click on the
// header changes that, with the page's ease-out. The caller's content gets no padding from the card.
class DisclosureCard : public Card {
    Q_OBJECT
public:
    DisclosureCard(const QString& objectName, const QString& title, std::optional<QString> summary,
                   QWidget* content, QWidget* parent = nullptr);

    bool isOpen() const;
    // For a card made again in place of one the person opened: before it is on screen, it opens
    // without the ease-out.
    void setOpen(bool open);
    DisclosureHeader* header() const { return m_header; }
    // The divider and the content, shown while open.
    Reveal* body() const { return m_body; }

private:
    BoolState* m_open;
    DisclosureHeader* m_header;
    Reveal* m_body;
};

} // namespace corvane
