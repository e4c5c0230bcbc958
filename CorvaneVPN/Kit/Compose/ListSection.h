#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QBoxLayout;
class QLayout;

namespace corvane {

class Card;
class SectionHeader;
class SelectableRow;
class Text;
class ToggleSwitch;

// A row of a settings-like list: a title with an optional detail line at the leading edge and an
// accessory (a switch, a value, a button) at the trailing edge.
class SettingsRow : public QWidget {
    Q_OBJECT
public:
    SettingsRow(const QString& title, std::optional<QString> detail, QWidget* accessory = nullptr,
                QWidget* parent = nullptr);

    Text* title() const { return m_title; }
    Text* detail() const { return m_detail; }
    QWidget* accessory() const { return m_accessory; }

private:
    Text* m_title;
    Text* m_detail = nullptr;
    QWidget* m_accessory;
};

// A titled section of rows with an optional footer, in one of two looks:
// - card: the caption (a section header) above, the rows in one card divided by hairlines, the
//   footer under the card; built row by row:
//
//     auto* section = new ListSection(tr("Connection"));
//     section->addToggle("autoConnect", tr("Connect at start"), std::nullopt, on, onToggle);
//     section->addValue(tr("Protocol"), "WireGuard");
//     section->addLink("licences", tr("Licences"), std::nullopt, openLicences);
//     section->setFooter(tr("Applies from the next connection."));
//
// - labelled: the caption "Title:" beside the rows, which stack in a column of fixed width without
//   dividers, the footer under them. The caption is a widget of its own, which whatever lines up
//   the captions of several sections places (a settings grid); it shows and hides with the section.
class ListSection : public QWidget {
    Q_OBJECT
public:
    enum class Look { card, labelled };

    explicit ListSection(const QString& title, std::optional<QString> summary = std::nullopt,
                         QWidget* accessory = nullptr, QWidget* parent = nullptr);
    // A labelled section; its caption is made with the same parent.
    static ListSection* labelled(const QString& title, QWidget* parent);

    Look look() const { return m_look; }

    // Any row; in a card, a divider goes between it and the row before. `alignment` places a row
    // narrower than the column (a menu, a button).
    QWidget* addRow(QWidget* row, Qt::Alignment alignment = {});
    // A row laid out by the caller (a button indented under a switch); labelled look only.
    void addRow(QLayout* row);
    // Room above the next row; labelled look only.
    void addSpacing(int points);
    // A row with a switch; `changed` hears each flip.
    SettingsRow* addToggle(const QString& objectName, const QString& title, std::optional<QString> detail,
                           bool on, std::function<void(bool)> changed);
    // A row with a value at the trailing edge.
    SettingsRow* addValue(const QString& title, const QString& value);
    // A clickable row that leads somewhere, marked with a chevron.
    SelectableRow* addLink(const QString& objectName, const QString& title, std::optional<QString> detail,
                           std::function<void()> open);

    // A caption under the rows (what a change of them does); replaces one set before.
    Text* setFooter(const QString& text);
    // Between the header, the card and the footer (card look).
    void setSpacing(int spacing);

    void setVisible(bool visible) override;

    SectionHeader* header() const { return m_header; }
    Text* caption() const { return m_caption; }
    Card* card() const { return m_card; }
    Text* footer() const { return m_footer; }
    QList<QWidget*> rows() const { return m_rows; }

private:
    explicit ListSection(QWidget* parent);
    QBoxLayout* rowLayout() const;

    Look m_look = Look::card;
    SectionHeader* m_header = nullptr;
    Text* m_caption = nullptr;
    Card* m_card = nullptr;
    QWidget* m_column = nullptr;
    Text* m_footer = nullptr;
    QList<QWidget*> m_rows;
};

} // namespace corvane
