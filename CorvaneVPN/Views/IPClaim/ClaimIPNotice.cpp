/*
 * Draws a clickable card with a symbol tile, a title, a fixed explanation and a chevron. The kind
 * selects the title and the symbol, both at construction and again in setKind, which updates the
 * existing widgets. The whole card is the button, and its click runs the handler given to the
 * constructor.
 */
#include "Views/IPClaim/ClaimIPNotice.h"

#include "Color/Palette.h"
#include "Kit/Layout/Stack.h"
#include "Kit/Look/Look.h"
#include "Kit/Paint/Shapes.h"
#include "Kit/Symbols/Symbol.h"
#include "Kit/Text/Text.h"
#include "Type/CorvaneType.h"

#include <QPainter>
#include <QPainterPath>

namespace corvane {

namespace P = Corvane::Palette;

namespace {
// The symbol on its amber tile.
class NoticeTile : public QWidget {
public:
    NoticeTile(const QString& symbol, QWidget* parent) : QWidget(parent) {
        // The tile constants are floating-point values for painting, while a widget's size takes
        // whole numbers.
        setFixedSize(int(ClaimIPNotice::kTile), int(ClaimIPNotice::kTile));
        m_icon = new SymbolView(symbol, SymbolStyle{14, Font::Weight::semibold}, Look::amberText, this);
        Stack::vertical(this, 0)->addWidget(m_icon, 0, Qt::AlignCenter);
    }
    SymbolView* icon() const { return m_icon; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Shapes::resolved(P::amberTint));
        painter.drawRoundedRect(QRectF(rect()), ClaimIPNotice::kTileRadius, ClaimIPNotice::kTileRadius);
    }

private:
    SymbolView* m_icon;
};
} // namespace

ClaimIPNotice::ClaimIPNotice(ClaimKind kind, std::function<void()> choose, QWidget* parent)
    : AbstractButton(QStringLiteral("claimIPNotice"), parent), m_kind(kind) {
    const QString title = claimNoticeTitle(kind);
    // The button carries the title as its own text too, but paintEvent does not draw it; what the
    // user sees is m_title.
    setText(title);
    auto* row = Stack::horizontal(this, kSpacing, Stack::Insets::all(kInset));
    auto* tile = new NoticeTile(claimNoticeSymbol(kind), this);
    // Kept so that setKind can change the symbol without building a new tile.
    m_symbol = tile->icon();
    row->addWidget(tile);
    auto* texts = Stack::column(2);
    m_title = new Text(title, CorvaneType::rowTitle(), this);
    texts->addWidget(m_title);
    texts->addWidget(new Text(QStringLiteral("A fixed address that's only yours. Choose its country."),
                              CorvaneType::rowDetail().wrapping(), this));
    row->addLayout(texts, 1);
    row->addWidget(new SymbolView(QStringLiteral("chevron.right"), SymbolStyle{11, Font::Weight::semibold},
                                  P::fgFaint, this));
    // The handler is moved into the connection and lives as long as it does. An empty one is
    // allowed, and the click then does nothing.
    connect(this, &QAbstractButton::clicked, this, [choose = std::move(choose)] {
        if (choose)
            choose();
    });
}

// The title lives in two places, the button's text and the visible label, and both have to change
// together with the symbol.
void ClaimIPNotice::setKind(ClaimKind kind) {
    m_kind = kind;
    setText(claimNoticeTitle(kind));
    m_title->setText(claimNoticeTitle(kind));
    m_symbol->setName(claimNoticeSymbol(kind));
}

void ClaimIPNotice::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A pen 1 wide is centred on its path. On a card 100 wide the edges lie at 0.5 and 99.5, so
    // the border covers 0 to 1 and 99 to 100 and is not cut off by the widget's bounds.
    const QRectF card = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setBrush(Shapes::resolved(Look::cardFill));
    painter.setPen(QPen(Shapes::resolved(Look::amberText, 0.5), 1));
    painter.drawRoundedRect(card, kRadius, kRadius);
}

} // namespace corvane
