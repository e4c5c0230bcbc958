#pragma once

#include "WidgetBundle.h"

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QStringList>

#include <optional>

namespace corvane::platform {
class Defaults;
}

namespace corvane {

// Which widgets the host shows and in which corner of the screen: from the command line when it
// names them, else as remembered from the last start, else one medium widget at the top right.
struct HostOptions {
    enum class Corner { topLeft, topRight, bottomLeft, bottomRight };

    QList<HostedWidget> widgets{HostedWidget::medium};
    Corner corner = Corner::topRight;

    // The suite the host remembers its choice in; not the application's.
    static inline const QString suiteName = QStringLiteral("com.hollin.corvanevpn.mac.widgets");

    // "--widget <small|medium|large|control>" (repeatable) and "--place <top-left|top-right|
    // bottom-left|bottom-right>"; an error text for anything else.
    struct Parsed {
        std::optional<QList<HostedWidget>> widgets;
        std::optional<Corner> corner;
        QString error;
    };
    static Parsed parse(const QStringList& arguments);
    // The remembered choice overridden by what the command line names.
    static HostOptions resolve(const Parsed& parsed, const platform::Defaults* remembered);
    void remember(platform::Defaults& defaults) const;

    static QString cornerName(Corner corner);
    static std::optional<Corner> cornerFromName(const QString& name);

    // Where each window goes: stacked from the corner inward, `margin` from the screen's edges and
    // `gap` apart.
    static QList<QPoint> positions(const QRect& screen, const QList<QSize>& sizes, Corner corner,
                                   int margin = 16, int gap = 12);

    bool operator==(const HostOptions&) const = default;
};

} // namespace corvane
