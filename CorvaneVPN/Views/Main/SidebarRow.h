#pragma once

#include "Screens/Main/SidebarDecisions.h"

#include "Kit/Controls/AbstractButton.h"

#include <functional>

namespace corvane {

class SymbolView;
class Text;

// The count at the end of a row: a coral capsule with white figures.
class SidebarBadge : public QWidget {
    Q_OBJECT
public:
    explicit SidebarBadge(QWidget* parent = nullptr);

    void setCount(qint64 count);
    QString text() const { return m_text; }

    QSize sizeHint() const override;

    static constexpr qreal kHorizontalInset = 6;
    static constexpr qreal kVerticalInset = 1;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
};

// One row of the sidebar: its symbol, title and badge; the whole row takes the click.
class SidebarRow : public AbstractButton {
    Q_OBJECT
public:
    SidebarRow(const SidebarRowSpec& spec, std::function<void()> action, QWidget* parent = nullptr);

    // Redraws for a new selection or count; the title and symbol stay.
    void update(const SidebarRowSpec& spec);
    bool isSelected() const { return m_selected; }
    SidebarBadge* badge() const { return m_badge; }
    Text* title() const { return m_title; }

    static constexpr int kSpacing = 10;
    static constexpr int kIconWidth = 18;
    static constexpr int kSideInset = 12;
    static constexpr int kMinHeight = 40;
    static constexpr qreal kRadius = 8;

protected:
    void paintEvent(QPaintEvent* event) override;
    // The selection belongs to the window: a click only reports itself.
    void nextCheckState() override {}

private:
    bool m_selected = false;
    SymbolView* m_icon;
    Text* m_title;
    SidebarBadge* m_badge;
};

} // namespace corvane
