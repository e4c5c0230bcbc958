/*
 * Builds a headed section with one card of title, text and button, whose words come in through
 * setTexts and whose click goes out as actionClicked. It keeps no offer of its own, so the owner
 * has to supply the texts and react to the signal.
 */
#include "Views/IPClaim/ResidentialOfferSection.h"

#include "Color/Palette.h"
#include "Kit/Controls/Button.h"
#include "Kit/Layout/Stack.h"
#include "Kit/Page/Headers.h"
#include "Kit/Primitives/Card.h"
#include "Kit/Text/Text.h"
#include "Type/CorvaneType.h"

namespace corvane {

ResidentialOfferSection::ResidentialOfferSection(QWidget* parent) : QWidget(parent) {
    auto* column = Stack::vertical(this, 10);
    column->addWidget(new SectionHeader(QStringLiteral("Residential IPs"), std::nullopt));

    auto* body = new QWidget;
    auto* row = Stack::horizontal(body, 12);
    auto* words = Stack::column(4);
    // The title, the text and the button's label all start empty, so setTexts should run before
    // the section is shown.
    m_title = new Text(QString(), CorvaneType::rowTitle(), body);
    words->addWidget(m_title);
    m_text = new Text(QString(), CorvaneType::rowDetail().wrapping(), body);
    words->addWidget(m_text);
    row->addLayout(words, 1);
    Stack::addFlexibleSpace(row, 12);
    m_button = new CorvaneVPNButton(QStringLiteral("residentialOffer.action"), QString(),
                                    {CorvaneVPNButtonStyle::Variant::outline, 40}, body);
    connect(m_button, &QAbstractButton::clicked, this, &ResidentialOfferSection::actionClicked);
    row->addWidget(m_button);
    column->addWidget(new Card(16, 12, body, this));
}

// Replaces all three texts at once, so the button's label cannot lag behind the offer described
// beside it.
void ResidentialOfferSection::setTexts(const ResidentialOfferTexts& texts) {
    m_title->setText(texts.title);
    m_text->setText(texts.text);
    m_button->setText(texts.button);
}

} // namespace corvane
