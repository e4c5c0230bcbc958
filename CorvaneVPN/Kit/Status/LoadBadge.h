#pragma once

#include "Color/Color.h"

#include <QWidget>

namespace corvane {

// A location's load as the badge shows it. The views take their own value so that they do not
// depend on the location record; the page maps Location::Load onto it case by case.
enum class LoadLevel { low, medium, high };

// A coloured dot and the load in words.
class LoadBadge : public QWidget {
    Q_OBJECT
public:
    struct Content {
        Color dot;
        QString text;
        friend bool operator==(const Content&, const Content&) = default;
    };
    static Content content(LoadLevel load);

    explicit LoadBadge(LoadLevel load, QWidget* parent = nullptr);

    LoadLevel load() const { return m_load; }
    void setLoad(LoadLevel load);

    static constexpr qreal kDotSize = 7;
    static constexpr qreal kSpacing = 6;
    static constexpr qreal kFontSize = 12;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    LoadLevel m_load;
};

} // namespace corvane
