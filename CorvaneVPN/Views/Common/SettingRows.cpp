/*
 * Builds the pieces of a settings page: a pop-up menu, a checkbox with an optional line of detail,
 * a two-column grid of captioned sections and a small note. The native controls are coloured
 * through their palettes with resolved colours, which don't change by themselves, so each control
 * is coloured once when made and again at every change of scheme.
 */
#include "Views/Common/SettingRows.h"

#include "Color/AppliedAppearance.h"
#include "Color/Palette.h"
#include "Kit/Compose/ComposeStyle.h"
#include "Kit/Compose/ListSection.h"
#include "Kit/Layout/Stack.h"
#include "Kit/Text/Text.h"
#include "Type/CorvaneType.h"
#include "Type/Font.h"
#include "Type/TextStyle.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QVBoxLayout>

namespace corvane {

namespace P = Corvane::Palette;

namespace {

void colourCheckBox(QCheckBox* box) {
    QPalette palette = box->palette();
    palette.setColor(QPalette::WindowText, P::foreground.resolved());
    palette.setColor(QPalette::Base, P::popover.resolved());
    palette.setColor(QPalette::Text, P::foreground.resolved());
    palette.setColor(QPalette::Button, P::popover.resolved());
    palette.setColor(QPalette::Highlight, P::blue.resolved());
    box->setPalette(palette);
}

void colourMenu(QComboBox* menu) {
    QPalette palette = menu->palette();
    for (auto role : {QPalette::Base, QPalette::Button, QPalette::Window})
        palette.setColor(role, P::inset.resolved());
    for (auto role : {QPalette::Text, QPalette::ButtonText, QPalette::WindowText})
        palette.setColor(role, P::foreground.resolved());
    palette.setColor(QPalette::Highlight, P::blue.resolved());
    menu->setPalette(palette);
}

} // namespace

QComboBox* settingMenu(const QString& objectName, const QString& accessibleName, QWidget* parent) {
    auto* menu = new QComboBox(parent);
    menu->setObjectName(objectName);
    menu->setAccessibleName(accessibleName);
    menu->setFont(CorvaneType::listLine().font);
    menu->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    colourMenu(menu);
    // The menu is the connection's context object, so the connection ends when the menu is deleted
    // and the captured pointer is never used after that.
    QObject::connect(&AppliedAppearance::shared(), &AppliedAppearance::schemeChanged, menu,
                     [menu] { colourMenu(menu); });
    return menu;
}

SettingCheckbox::SettingCheckbox(const QString& objectName, const QString& title,
                                 std::optional<QString> detail, bool on, QWidget* parent)
    : QWidget(parent) {
    auto* stack = Stack::vertical(this, kSpacing);
    m_box = new QCheckBox(title, this);
    m_box->setObjectName(objectName);
    m_box->setFont(CorvaneType::listLine().font);
    m_box->setChecked(on);
    colourCheckBox(m_box);
    connect(&AppliedAppearance::shared(), &AppliedAppearance::schemeChanged, m_box,
            [box = m_box] { colourCheckBox(box); });
    // A flip however it came (a click, the keys, assistive technology); never the shown value.
    connect(m_box, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_showing)
            Q_EMIT toggled(on);
    });
    stack->addWidget(m_box);
    m_detail = new Text(QString(), CorvaneType::caption().wrapping(), this);
    auto* indented = Stack::row(0, {kDetailIndent, 0, 0, 0});
    indented->addWidget(m_detail, 1);
    stack->addLayout(indented);
    setDetail(detail);
}

bool SettingCheckbox::isOn() const {
    return m_box->isChecked();
}

// Shows a value without reporting it as the person's choice. `setChecked` emits `toggled` before
// it returns, so `m_showing` needs to be up only around that call for the handler in the
// constructor to stay silent.
void SettingCheckbox::setOn(bool on) {
    if (m_box->isChecked() == on)
        return;
    m_showing = true;
    m_box->setChecked(on);
    m_showing = false;
}

// Without a detail the label is hidden, not just blank, so that it takes up no line under the
// checkbox.
void SettingCheckbox::setDetail(const std::optional<QString>& detail) {
    m_detail->setText(detail.value_or(QString()));
    m_detail->setVisible(detail.has_value());
}

SettingsGrid::SettingsGrid(QWidget* parent) : QWidget(parent), m_grid(new QGridLayout(this)) {
    m_grid->setContentsMargins(kHorizontalPadding, kVerticalPadding, kHorizontalPadding, kVerticalPadding);
    m_grid->setHorizontalSpacing(kColumnSpacing);
    m_grid->setVerticalSpacing(kRowSpacing);
    m_grid->setColumnMinimumWidth(1, ComposeStyle::kLabelledColumnWidth);
}

ListSection* SettingsGrid::addSection(const QString& title) {
    // An empty `QGridLayout` already reports one row, so the count alone can't tell an empty grid
    // from one with a single row. The first section goes to row 0; the count is then still 1, but
    // `m_sections` isn't empty, so the second goes to row 1.
    const int row = m_grid->rowCount() == 1 && m_sections.isEmpty() ? 0 : m_grid->rowCount();
    ListSection* section = ListSection::labelled(title, this);
    m_sections.append(section);
    // The section's caption is laid out here, in the grid's first column, so that the captions of
    // all sections line up on their right edge.
    m_grid->addWidget(section->caption(), row, 0, Qt::AlignRight | Qt::AlignTop);
    m_grid->addWidget(section, row, 1, Qt::AlignLeft | Qt::AlignTop);
    return section;
}

// Goes below whatever has been added so far, in the sections' column, so it must be called after
// the sections it should follow.
void SettingsGrid::addFooter(QWidget* widget) {
    m_grid->addWidget(widget, m_grid->rowCount(), 1, Qt::AlignLeft | Qt::AlignTop);
}

Text* settingNote(const QString& text, QWidget* parent) {
    return new Text(text, CorvaneType::caption().wrapping(), parent);
}

} // namespace corvane
