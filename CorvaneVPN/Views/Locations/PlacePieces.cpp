/*
 * Builds the small widgets that place rows share, plus two conversions from model values to what
 * the kit shows. The search box wraps a frameless line edit and paints the rounded box behind it
 * itself, while the badge keeps a text and a connected flag that setBadge() stores and painting
 * reads. Box and badge colours are resolved at paint time rather than stored, so a change of
 * appearance shows with the next paint.
 */
#include "Views/Locations/PlacePieces.h"

#include "Model/AppModel.h"

#include "Color/Palette.h"
#include "Kit/Disclosure/Chevron.h"
#include "Kit/Layout/Stack.h"
#include "Kit/Look/Look.h"
#include "Kit/Paint/Shapes.h"
#include "Kit/Status/ActiveStatus.h"
#include "Kit/Symbols/Symbol.h"
#include "Kit/Text/Text.h"
#include "Type/CorvaneType.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>

namespace corvane {

namespace P = Corvane::Palette;

QString placeActiveText(const ConnectionState& state) {
    return ActiveStatus::text(state.is<ConnectionState::Connected>());
}

LoadLevel loadLevel(Location::Load load) {
    switch (load) {
    case Location::Load::low:
        return LoadLevel::low;
    case Location::Load::medium:
        return LoadLevel::medium;
    case Location::Load::high:
        return LoadLevel::high;
    }
    // Reached only by a value outside the three enumerators. With no default label above, a
    // compiler can still warn when a new load is added.
    return LoadLevel::low;
}

// ---- search field -------------------------------------------------------------------------------

SearchField::SearchField(const QString& text, bool autofocus, const QString& prompt,
                         std::function<void(QString)> changed, QWidget* parent)
    : QWidget(parent), m_autofocus(autofocus) {
    setFixedHeight(kHeight);
    auto* row = Stack::horizontal(this, kSpacing, Stack::Insets::symmetric(kInset, 0));
    row->addWidget(
        new SymbolView(QStringLiteral("magnifyingglass"), {13, Font::Weight::regular}, P::fgFaint));
    m_edit = new QLineEdit(text);
    m_edit->setObjectName(QStringLiteral("searchField"));
    m_edit->setPlaceholderText(prompt);
    m_edit->setFrame(false);
    m_edit->setClearButtonEnabled(false);
    m_edit->setAttribute(Qt::WA_MacShowFocusRect, false);
    m_edit->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; }"));
    CorvaneType::formField().apply(m_edit);
    row->addWidget(m_edit, 1);
    // textEdited fires for the user's typing and not for setText, so filling the box from code
    // doesn't call `changed`. An empty `changed` is allowed and skipped.
    connect(m_edit, &QLineEdit::textEdited, this, [changed = std::move(changed)](const QString& value) {
        if (changed)
            changed(value);
    });
}

void SearchField::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Runs on each show, not just the first, so an autofocus box takes the keyboard again when it
    // comes back.
    if (m_autofocus)
        m_edit->setFocus(Qt::OtherFocusReason);
}

void SearchField::paintEvent(QPaintEvent*) {
    // The prompt follows the applied appearance like every other text.
    const QColor prompt = Shapes::resolved(P::fgFaint);
    // Setting a palette asks for another repaint, so it is set only when the colour differs; doing
    // so on every paint could keep the widget painting.
    if (m_edit->palette().color(QPalette::PlaceholderText) != prompt) {
        QPalette palette = m_edit->palette();
        palette.setColor(QPalette::PlaceholderText, prompt);
        m_edit->setPalette(palette);
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    Shapes::fillRounded(painter, QRectF(rect()), kRadius, Shapes::resolved(P::lineStrong, kFillOpacity));
    Shapes::strokeRoundedInside(painter, QRectF(rect()), kRadius, 1, Shapes::resolved(P::lineStrong));
}

// ---- country badge ------------------------------------------------------------------------------

CountryBadge::CountryBadge(const LocationGroup& group, const AppModel& model, QWidget* parent)
    : CountryBadge(parent) {
    setBadge(countryBadgeText(group, model), model.connectionState().is<ConnectionState::Connected>());
}

CountryBadge::CountryBadge(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFont(CorvaneType::tag().font);
    setVisible(false);
}

void CountryBadge::setBadge(const std::optional<QString>& text, bool connected) {
    m_text = text;
    m_connected = connected;
    // Hiding also takes the badge out of its layout. The size hint depends on the text, hence
    // updateGeometry(); a change of `connected` alone alters just the colours, which update()
    // covers.
    setVisible(m_text.has_value());
    setAccessibleName(m_text.value_or(QString()));
    updateGeometry();
    update();
}

QSize CountryBadge::sizeHint() const {
    if (!m_text)
        return {0, 0};
    const QFontMetricsF metrics(font());
    // Leaves 8 at each side and 3 above and below, as the text is drawn centred, and rounds up so
    // that it isn't cut: an advance of 40.2 gives 56.2 and so a width of 57.
    return {int(std::ceil(metrics.horizontalAdvance(*m_text) + 16)), int(std::ceil(metrics.height() + 6))};
}

void CountryBadge::paintEvent(QPaintEvent*) {
    if (!m_text)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    Shapes::fillRounded(painter, QRectF(rect()), 6,
                        Shapes::resolved(m_connected ? P::greenTint : Look::trackFill));
    painter.setFont(font());
    painter.setPen(Shapes::resolved(m_connected ? P::greenText : P::fgSoft));
    painter.drawText(QRectF(rect()), Qt::AlignCenter, *m_text);
}

Chevron* countryChevron(bool open) {
    return new Chevron({12, Font::Weight::semibold}, P::fgSoft, open);
}

// PlaceRowStamp casts the result back to SymbolView with a static_cast, so the widget made here
// must stay one.
QWidget* lockTag() {
    auto* lock = new SymbolView(QStringLiteral("lock.fill"), {11, Font::Weight::regular}, P::fgFaint);
    lock->setAccessibleName(QStringLiteral("Paid plans"));
    return lock;
}

} // namespace corvane
