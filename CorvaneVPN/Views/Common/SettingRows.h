#pragma once

#include <QWidget>

#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QGridLayout;

namespace corvane {

class ListSection;
class Text;

// A checkbox with an optional caption under its title, indented to line up with the title. It
// only reports flips; the page that owns it stores the value and runs its side effect.
class SettingCheckbox : public QWidget {
    Q_OBJECT
public:
    SettingCheckbox(const QString& objectName, const QString& title, std::optional<QString> detail, bool on,
                    QWidget* parent = nullptr);

    QCheckBox* box() const { return m_box; }
    Text* detail() const { return m_detail; }
    bool isOn() const;
    // The stored value, shown without reporting a flip.
    void setOn(bool on);
    void setDetail(const std::optional<QString>& detail);

    static constexpr int kSpacing = 2;
    static constexpr int kDetailIndent = 20;

Q_SIGNALS:
    void toggled(bool on);

private:
    QCheckBox* m_box;
    Text* m_detail;
    bool m_showing = false;
};

// A settings page: labelled list sections in a grid, their captions right-aligned in their own
// column ("General:"), each section's controls stacked in its column beside its caption.
class SettingsGrid : public QWidget {
    Q_OBJECT
public:
    explicit SettingsGrid(QWidget* parent = nullptr);

    // Adds a section; its rows go in beside its caption.
    ListSection* addSection(const QString& title);
    // A row of its own under the sections, across the content column (an error line).
    void addFooter(QWidget* widget);
    QList<ListSection*> sections() const { return m_sections; }

    static constexpr int kColumnSpacing = 10;
    static constexpr int kRowSpacing = 20;
    static constexpr int kHorizontalPadding = 24;
    static constexpr int kVerticalPadding = 22;

private:
    QGridLayout* m_grid;
    QList<ListSection*> m_sections;
};

// A pop-up menu of a setting, sized to its items, in the page's colours.
QComboBox* settingMenu(const QString& objectName, const QString& accessibleName, QWidget* parent);

// A muted sentence in the caption size that wraps (explanations under a section's controls).
Text* settingNote(const QString& text, QWidget* parent);

} // namespace corvane
