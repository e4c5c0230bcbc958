#include "Views/IPClaim/ResidentialOfferSection.h"
#include "Views/Sheets/WindowSheets.h"

#include "Billing/MacSheets.h"
#include "Color/Palette.h"
#include "Kit/Controls/Button.h"
#include "Kit/Layout/Stack.h"
#include "Kit/Page/Headers.h"
#include "Kit/Primitives/Card.h"
#include "Kit/Text/Text.h"
#include "Model/AppModel.h"
#include "Type/CorvaneType.h"
#include "Views/IPClaim/IPClaimDecisions.h"

namespace corvane {

namespace P = Corvane::Palette;

ResidentialOfferSection::ResidentialOfferSection(AppModel& model, QWidget* parent)
    : QWidget(parent), m_model(model) {
    const ResidentialOfferTexts texts =
        residentialOfferTexts(!m_model.dedicatedIPs().isEmpty(), m_model.canBuyDedicatedIP());
    auto* column = Stack::vertical(this, 10);
    column->addWidget(new SectionHeader(QStringLiteral("Residential IPs"), std::nullopt));

    auto* body = new QWidget;
    auto* row = Stack::horizontal(body, 12);
    auto* words = Stack::column(4);
    m_title = new Text(texts.title, CorvaneType::rowTitle(), body);
    words->addWidget(m_title);
    m_text = new Text(texts.text, CorvaneType::rowDetail().wrapping(), body);
    words->addWidget(m_text);
    row->addLayout(words, 1);
    Stack::addFlexibleSpace(row, 12);
    auto* button = new CorvaneVPNButton(QStringLiteral("residentialOffer.action"), texts.button,
                                        {CorvaneVPNButtonStyle::Variant::outline, 40}, body);
    m_button = button;
    // The account may have changed since the section was drawn.
    connect(button, &QAbstractButton::clicked, this, [this] {
        windowSheets(this).setCurrent(m_model.canBuyDedicatedIP() ? MacSheet::buyIP(true)
                                                                  : MacSheet::plans());
    });
    row->addWidget(button);
    column->addWidget(new Card(16, 12, body, this));
}

void ResidentialOfferSection::refresh() {
    const ResidentialOfferTexts texts =
        residentialOfferTexts(!m_model.dedicatedIPs().isEmpty(), m_model.canBuyDedicatedIP());
    m_title->setText(texts.title);
    m_text->setText(texts.text);
    m_button->setText(texts.button);
}

} // namespace corvane
