/*
 * Gives an option card a leading tile that paints its symbol over a soft rounded square; the rest
 * of the card's behaviour comes from the base class.
 */
#include "Views/TwoFactor/SetupOption.h"

#include "Color/Palette.h"
#include "Kit/Look/Look.h"
#include "Kit/Paint/Shapes.h"
#include "Kit/Symbols/Symbol.h"

#include <QPainter>

namespace corvane {

namespace {

// The symbol in the foreground colour on a soft square.
class SoftTile : public QWidget {
public:
    explicit SoftTile(QString symbol) : m_symbol(std::move(symbol)) {
        setFixedSize(int(SetupOption::kTileSide), int(SetupOption::kTileSide));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QRectF tile(rect());
        // Colours are resolved at each paint and not kept, and the fill goes first so that the
        // symbol lies on top.
        Shapes::fillRounded(painter, tile, SetupOption::kTileRadius, Shapes::resolved(Look::softFill));
        SymbolStyle{SetupOption::kSymbolSize}.paint(painter, tile, m_symbol,
                                                    Corvane::Palette::foreground.resolved());
    }

private:
    QString m_symbol;
};

} // namespace

// The tile is made without a parent; joining the base card's row makes it the card's child, which
// deletes it along with the card.
SetupOption::SetupOption(const QString& objectName, const QString& title, const QString& detail,
                         const QString& icon, QWidget* parent)
    : OptionCard(objectName, new SoftTile(icon), title, detail, parent) {}

} // namespace corvane
