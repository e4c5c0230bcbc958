#include "Kit/Text/TextWarmUp.h"

#include "Type/CorvaneType.h"
#include "Type/TextStyles.h"

#include <QAbstractEventDispatcher>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTextLayout>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace corvane {

namespace {

// What pages set most: the printable ASCII characters and the typographic ones of their texts.
const QString& sample() {
    static const QString text = [] {
        QString made;
        for (char16_t c = 0x21; c < 0x7f; ++c)
            made += QChar(c);
        return made + QStringLiteral(" \u2019\u201c\u201d\u2026\u2013\u2014\u00b7\u2022");
    }();
    return text;
}

} // namespace

bool TextWarmUp::sharesEngine(const QFont& one, const QFont& other) {
    // Letter spacing and case are the layout's, not the engine's.
    return one.families() == other.families() && one.pointSizeF() == other.pointSizeF() &&
           one.pixelSize() == other.pixelSize() && one.weight() == other.weight() &&
           one.style() == other.style() && one.stretch() == other.stretch();
}

TextWarmUp::TextWarmUp(QObject* parent) : QObject(parent), m_fonts(fonts()) {
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &TextWarmUp::whenIdle);
}

QList<QFont> TextWarmUp::fonts() {
    namespace T = CorvaneType;
    // The kit's named styles and the titles pages set; the monospaced family registers with its
    // first use, which drops every loaded font, so it is left to that use.
    const TextStyle styles[] = {
        T::rowTitle(),
        T::rowText(),
        T::rowValue(),
        T::rowDetail(),
        T::message(),
        T::textAction(),
        T::notice(),
        T::control(),
        T::sectionCaption(),
        T::sectionSummary(),
        T::caption(),
        T::field(),
        T::fieldLabel(),
        T::keyValue(),
        T::toggleLabel(),
        T::wordmark(),
        T::panelWordmark(),
        T::panelTagline(),
        T::headline(),
        T::productName(),
        T::sheetTitle(),
        T::planName(),
        T::price(),
        T::largeFigure(),
        T::statFigure(),
        T::featuredTitle(),
        T::itemTitle(),
        T::itemText(),
        T::compactTitle(),
        T::lead(),
        T::listLine(),
        T::secondaryValue(),
        T::onboardingText(),
        T::optionTitle(),
        T::smallTitle(),
        T::compactValue(),
        T::cardText(),
        T::finePrint(),
        T::smallCaption(),
        T::tabLabel(),
        T::badge(),
        T::statusDot(),
        T::countBadge(),
        T::tag(),
        T::formLead(),
        T::formLabel(),
        T::formField(),
        T::codeDigit(),
        T::errorLine(),
        T::formError(),
        T::link(),
        T::quietLink(),
        T::smallLink(),
        T::smallAction(),
        T::headerAction(),
        T::fieldAction(),
        T::formLink(),
        DisplayTitle{T::title}.style(),
        DisplayTitle{T::sheetHeading}.style(),
        DisplayTitle{24}.style(),
    };
    QList<QFont> fonts;
    for (const TextStyle& style : styles) {
        const QFont font = style.drawnFont();
        if (std::none_of(fonts.cbegin(), fonts.cend(),
                         [&](const QFont& kept) { return sharesEngine(kept, font); }))
            fonts.append(font);
    }
    return fonts;
}

void TextWarmUp::prepare(const QFont& font, qreal offset) {
    QTextLayout layout(sample(), font);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setNumColumns(int(sample().size()));
    layout.endLayout();
    // Drawn as a window's backing store draws, at the screens' pixel ratio.
    const qreal ratio = qGuiApp->devicePixelRatio();
    QImage image(int(std::ceil(line.naturalTextWidth() * ratio)) + 2,
                 int(std::ceil(line.height() * ratio)) + 1, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    QPainter painter(&image);
    layout.draw(&painter, {offset, 0});
}

void TextWarmUp::whenIdle() {
    if (m_queued || isDone())
        return;
    m_queued = true;
    QTimer::singleShot(0, this, &TextWarmUp::prepareNext);
}

void TextWarmUp::prepareNext() {
    m_queued = false;
    if (isDone())
        return;
    // A glyph is drawn anew at each quarter of a pixel it starts on: one quarter a turn.
    const qsizetype step = m_next++;
    prepare(m_fonts.at(step / kOffsets), qreal(step % kOffsets) / kOffsets);
    if (isDone()) {
        if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
            disconnect(dispatcher, nullptr, this, nullptr);
        Q_EMIT done();
    }
}

} // namespace corvane
