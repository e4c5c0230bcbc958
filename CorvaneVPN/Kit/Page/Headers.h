#pragma once

#include "Kit/Primitives/Card.h"
#include "Type/Radius.h"

#include <QWidget>

#include <optional>

class QLabel;

namespace corvane {

class Text;

// A page's title (a 28-point display title) with an optional sentence under it; both wrap and are
// never cut off.
class PageHeader : public QWidget {
    Q_OBJECT
public:
    PageHeader(const QString& title, std::optional<QString> subtitle, QWidget* parent = nullptr);

    QLabel* title() const { return m_title; }
    Text* subtitle() const { return m_subtitle; }

    static constexpr int kSpacing = 4;
    static constexpr qreal kTitleSize = 28;
    static constexpr qreal kSubtitleSize = 15;

private:
    QLabel* m_title;
    Text* m_subtitle = nullptr;
};

// The caption over a section: an upper-case title, an optional summary line and an accessory at
// the trailing end, level with the caption block's last line.
class SectionHeader : public QWidget {
    Q_OBJECT
public:
    SectionHeader(const QString& title, std::optional<QString> summary, QWidget* accessory = nullptr,
                  QWidget* parent = nullptr);

    Text* title() const { return m_title; }
    Text* summary() const { return m_summary; }
    QWidget* accessory() const { return m_accessory; }

    static constexpr int kSpacing = 12;
    static constexpr int kCaptionSpacing = 4;
    static constexpr int kMinimumGap = 12;
    static constexpr qreal kTitleSize = 12;
    static constexpr qreal kTitleTracking = 0.3;
    static constexpr qreal kSummarySize = 14;

private:
    Text* m_title;
    Text* m_summary = nullptr;
    QWidget* m_accessory;
};

// The card that stands in for an empty section: one muted sentence, wrapping inside the card.
class EmptyCard : public Card {
    Q_OBJECT
public:
    explicit EmptyCard(const QString& text, QWidget* parent = nullptr);

    Text* text() const;

    static constexpr qreal kPadding = Corvane::Radius::contentCard.padding;
    static constexpr qreal kRadius = Corvane::Radius::contentCard.radius;
    static constexpr qreal kTextSize = 14;
};

} // namespace corvane
