/*
 * Builds one column of content and puts it either in a button or in a plain widget. The status is
 * read once, during construction: StatusWidgetTexts decides whether a tap connects and what the
 * detail lines say, and content() turns that into labels. Both branches share content(), so the
 * two forms look alike in their texts and spacing.
 */
#include "WidgetViews/SmallStatusWidgetView.h"

#include "WidgetViews/BrandMark.h"
#include "WidgetViews/FittedLine.h"
#include "WidgetViews/IntentButton.h"
#include "WidgetViews/StatusDot.h"
#include "WidgetViews/StatusLook.h"
#include "WidgetViews/StatusWidgetTexts.h"
#include "WidgetViews/WidgetType.h"

#include "Color/Palette.h"
#include "Kit/Layout/Stack.h"

#include <QVBoxLayout>

namespace corvane {

namespace P = Corvane::Palette;
namespace T = StatusWidgetTexts;

namespace {

// Returns a layout without a parent, so the caller must install it on a widget; that is also when
// the labels inside get their parent.
QVBoxLayout* content(const SharedStatus& status) {
    QVBoxLayout* column = Stack::column(2);
    QHBoxLayout* header = Stack::row(8);
    header->setAlignment(Qt::AlignTop);
    header->addWidget(new BrandMark(status.isOn(), 18), 0, Qt::AlignTop);
    header->addStretch(1);
    header->addWidget(new StatusDot(StatusLook::color(status.kind), 9), 0, Qt::AlignTop);
    column->addLayout(header);
    column->addSpacing(6);
    column->addStretch(1);

    auto* word = new FittedLine(StatusLook::word(status.kind), WidgetType::headline(P::foreground), 0.8);
    word->setObjectName(QStringLiteral("word"));
    column->addWidget(word);

    const T::SmallDetails details = T::smallDetails(status);
    auto* first = new FittedLine(details.first, WidgetType::footnote(P::mutedForeground));
    first->setObjectName(QStringLiteral("detail"));
    column->addWidget(first);
    // This tests presence, not text: while the tunnel is on without an IP, smallDetails() gives an
    // empty string, and the second line is still created. The address gets a stronger colour than
    // a "Next:" line.
    if (details.second) {
        const bool address = details.variant == T::SmallDetails::Variant::placeAndAddress;
        auto* second = new FittedLine(*details.second, WidgetType::caption(address ? P::fgSoft : P::fgFaint),
                                      address ? 0.8 : 1);
        second->setObjectName(QStringLiteral("secondDetail"));
        column->addWidget(second);
    }
    return column;
}

} // namespace

SmallStatusWidgetView::SmallStatusWidgetView(const SharedStatus& status, AnyIntent connect, QWidget* parent)
    : QWidget(parent) {
    QVBoxLayout* root = Stack::vertical(this, 0);
    // The intent is moved into the button only here. In the other case it is dropped, and the
    // content goes into a plain widget without a tap action.
    if (T::smallConnectsOnTap(status)) {
        root->addWidget(new IntentButton(QStringLiteral("connect"), std::move(connect), content(status)));
        return;
    }
    auto* plain = new QWidget;
    plain->setLayout(content(status));
    root->addWidget(plain);
}

} // namespace corvane
