/*
 * Settles which widgets are hosted and in which corner, and works out where they go. parse() turns
 * arguments into optional choices or an error, resolve() lays them over remembered values and the
 * defaults, and remember() writes the result under the keys resolve() reads. positions() is
 * independent of the rest and only does the geometry.
 */
#include "HostOptions.h"

#include "Defaults/Defaults.h"

namespace corvane {

namespace {

const QString kWidgetsKey = QStringLiteral("widgets");
const QString kPlaceKey = QStringLiteral("place");

// All or nothing: one unknown name or an empty list gives no value, so a partly readable
// remembered list is ignored as a whole. Order and duplicates are kept.
std::optional<QList<HostedWidget>> widgetsFromNames(const QStringList& names) {
    QList<HostedWidget> widgets;
    for (const QString& name : names) {
        const auto widget = CorvaneVPNWidgets::fromName(name);
        if (!widget)
            return std::nullopt;
        widgets.append(*widget);
    }
    if (widgets.isEmpty())
        return std::nullopt;
    return widgets;
}

} // namespace

QString HostOptions::cornerName(Corner corner) {
    switch (corner) {
    case Corner::topLeft:
        return QStringLiteral("top-left");
    case Corner::topRight:
        return QStringLiteral("top-right");
    case Corner::bottomLeft:
        return QStringLiteral("bottom-left");
    case Corner::bottomRight:
        break;
    }
    return QStringLiteral("bottom-right");
}

// Comparing against cornerName() keeps the two directions in step, but a new corner must also be
// added to this list. The match is exact, including case.
std::optional<HostOptions::Corner> HostOptions::cornerFromName(const QString& name) {
    for (const Corner corner : {Corner::topLeft, Corner::topRight, Corner::bottomLeft, Corner::bottomRight})
        if (cornerName(corner) == name)
            return corner;
    return std::nullopt;
}

// Expects the arguments without the program name, which would be rejected as an unknown option.
// Repeated --widget options add up in order, while the last --place wins. The first problem ends
// parsing with error set and widgets still empty.
HostOptions::Parsed HostOptions::parse(const QStringList& arguments) {
    Parsed parsed;
    QStringList widgetNames;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& option = arguments[i];
        if (option != QStringLiteral("--widget") && option != QStringLiteral("--place")) {
            parsed.error = QStringLiteral("Unknown option %1.").arg(option);
            return parsed;
        }
        if (i + 1 >= arguments.size()) {
            parsed.error = QStringLiteral("%1 needs a value.").arg(option);
            return parsed;
        }
        // The increment consumes the value, so the loop does not read it as an option.
        const QString& value = arguments[++i];
        if (option == QStringLiteral("--widget")) {
            if (!CorvaneVPNWidgets::fromName(value)) {
                parsed.error =
                    QStringLiteral("Unknown widget %1: use small, medium, large or control.").arg(value);
                return parsed;
            }
            widgetNames << value;
        } else {
            parsed.corner = cornerFromName(value);
            if (!parsed.corner) {
                parsed.error =
                    QStringLiteral("Unknown place %1: use top-left, top-right, bottom-left or bottom-right.")
                        .arg(value);
                return parsed;
            }
        }
    }
    // Without a --widget option the field stays unset, which lets resolve() keep the remembered
    // widgets.
    if (!widgetNames.isEmpty())
        parsed.widgets = widgetsFromNames(widgetNames);
    return parsed;
}

// Later sources override earlier ones, separately for widgets and corner: the member defaults,
// then remembered values, then arguments. With only "--place top-left" given, the remembered
// widgets still apply. A null remembered skips the middle step, and an unreadable stored value
// leaves the default.
HostOptions HostOptions::resolve(const Parsed& parsed, const platform::Defaults* remembered) {
    HostOptions options;
    if (remembered) {
        if (const auto names = remembered->array(kWidgetsKey)) {
            QStringList texts;
            for (const QVariant& name : *names)
                texts << name.toString();
            if (const auto widgets = widgetsFromNames(texts))
                options.widgets = *widgets;
        }
        if (const auto place = remembered->string(kPlaceKey))
            options.corner = cornerFromName(*place).value_or(options.corner);
    }
    if (parsed.widgets)
        options.widgets = *parsed.widgets;
    if (parsed.corner)
        options.corner = *parsed.corner;
    return options;
}

// Names are stored, not enum numbers, so renaming a widget or corner makes values saved earlier
// unreadable to resolve().
void HostOptions::remember(platform::Defaults& defaults) const {
    QVariantList names;
    for (const HostedWidget widget : widgets)
        names << CorvaneVPNWidgets::name(widget);
    defaults.set(names, kWidgetsKey);
    defaults.set(cornerName(corner), kPlaceKey);
}

// Stacks the widgets away from the corner, the first one nearest to it. QRect's right() and
// bottom() are the last pixel inside, hence the + 1. For a 1920 by 1080 screen at the origin,
// bottom right, margin 20 and gap 10, two 300 by 100 widgets land at (1600, 960) and (1600, 850),
// as offset grows from 20 to 130.
QList<QPoint> HostOptions::positions(const QRect& screen, const QList<QSize>& sizes, Corner corner,
                                     int margin, int gap) {
    const bool left = corner == Corner::topLeft || corner == Corner::bottomLeft;
    const bool top = corner == Corner::topLeft || corner == Corner::topRight;
    QList<QPoint> points;
    int offset = margin;
    for (const QSize& size : sizes) {
        const int x = left ? screen.left() + margin : screen.right() + 1 - margin - size.width();
        const int y = top ? screen.top() + offset : screen.bottom() + 1 - offset - size.height();
        points.append({x, y});
        offset += size.height() + gap;
    }
    return points;
}

} // namespace corvane
