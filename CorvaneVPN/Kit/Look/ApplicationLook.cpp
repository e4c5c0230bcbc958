/*
 * Gives Qt's own controls one style, font and palette for the whole application. install() sets
 * all three and then connects to the appearance, so a later scheme change replaces the palette
 * alone, while palette() resolves the colour tokens for one scheme into a fresh QPalette.
 */
#include "Kit/Look/ApplicationLook.h"

#include "Color/AppliedAppearance.h"
#include "Color/Palette.h"
#include "Kit/Look/KitStyle.h"
#include "Kit/Look/Look.h"
#include "Type/Font.h"

#include <QApplication>

namespace corvane::ApplicationLook {

namespace P = Corvane::Palette;

QPalette palette(ColorScheme scheme) {
    const auto c = [scheme](const Color& color) { return color.resolve(scheme); };
    QPalette palette;
    const struct {
        QPalette::ColorRole role;
        Color color;
    } roles[] = {
        {QPalette::Window, P::page},
        {QPalette::WindowText, P::foreground},
        {QPalette::Base, P::popover},
        {QPalette::AlternateBase, P::card},
        {QPalette::ToolTipBase, P::popover},
        {QPalette::ToolTipText, P::foreground},
        {QPalette::PlaceholderText, P::fgFaint},
        {QPalette::Text, P::foreground},
        {QPalette::Button, Look::softFill},
        {QPalette::ButtonText, P::foreground},
        {QPalette::BrightText, P::onPrimary},
        {QPalette::Light, P::popover},
        {QPalette::Midlight, P::inset},
        {QPalette::Mid, P::lineStrong},
        {QPalette::Dark, P::outline},
        {QPalette::Shadow, Look::shadow},
        {QPalette::Highlight, P::blue},
        {QPalette::HighlightedText, P::onPrimary},
        {QPalette::Link, P::blueText},
        {QPalette::LinkVisited, P::violet},
    };
    // Without a group, setColor() writes the active, inactive and disabled colours alike, so the
    // disabled overrides below must come after this loop or they would be overwritten.
    for (const auto& entry : roles)
        palette.setColor(entry.role, c(entry.color));
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, c(P::fgFaint));
    palette.setColor(QPalette::Disabled, QPalette::Button, c(P::disabledFill));
    return palette;
}

void install() {
    static bool installed = false;
    // A call before the application exists returns without setting the flag, so a later call can
    // still install.
    if (installed || !qApp)
        return;
    installed = true;
    // The desktop's own style may draw controls in its colours whatever the palette says: Qt's
    // controls take the kit's look, in the appearance applied when they paint.
    QApplication::setStyle(new KitStyle);
    const QFont font = Font::corvane(13, Font::Weight::regular);
    // Set by class name, a font reaches widgets of that class and its subclasses; other widgets
    // keep theirs.
    for (const char* kind :
         {"QComboBox", "QAbstractSpinBox", "QCheckBox", "QMenuBar", "QMenu", "QAbstractItemView", "QToolTip"})
        QApplication::setFont(font, kind);
    AppliedAppearance& appearance = AppliedAppearance::shared();
    QApplication::setPalette(palette(appearance.scheme()));
    // With qApp as context, the connection ends when the application object goes.
    QObject::connect(&appearance, &AppliedAppearance::schemeChanged, qApp,
                     [](ColorScheme scheme) { QApplication::setPalette(palette(scheme)); });
}

} // namespace corvane::ApplicationLook
