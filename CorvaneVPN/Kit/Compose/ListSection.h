#pragma once

#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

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

// A titled section of rows in one card, divided by hairlines, built row by row:
//
//     auto* section = new ListSection(tr("Connection"));
//     section->addToggle("autoConnect", tr("Connect at start"), std::nullopt, on, onToggle);
//     section->addValue(tr("Protocol"), "WireGuard");
//     section->addLink("licences", tr("Licences"), std::nullopt, openLicences);
class ListSection : public QWidget {
    Q_OBJECT
public:
    explicit ListSection(const QString& title, std::optional<QString> summary = std::nullopt,
                         QWidget* accessory = nullptr, QWidget* parent = nullptr);

    // Any row; a divider goes between it and the row before.
    QWidget* addRow(QWidget* row);
    // A row with a switch; `changed` hears each flip.
    SettingsRow* addToggle(const QString& objectName, const QString& title, std::optional<QString> detail,
                           bool on, std::function<void(bool)> changed);
    // A row with a value at the trailing edge.
    SettingsRow* addValue(const QString& title, const QString& value);
    // A clickable row that leads somewhere, marked with a chevron.
    SelectableRow* addLink(const QString& objectName, const QString& title, std::optional<QString> detail,
                           std::function<void()> open);

    SectionHeader* header() const { return m_header; }
    Card* card() const { return m_card; }
    QList<QWidget*> rows() const { return m_rows; }

private:
    SectionHeader* m_header;
    Card* m_card;
    QWidget* m_column;
    QList<QWidget*> m_rows;
};

} // namespace corvane
