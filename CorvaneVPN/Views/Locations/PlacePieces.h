#pragma once

// Small pieces shared by the place rows of the locations page and the location picker: the
// search field, the country badge and chevron, the trailing connect control and the paid lock.

#include "Kit/Status/LoadBadge.h"
#include "Models/LocationListPresentation.h"
#include "Screens/Places/PlaceDecisions.h"

#include <QWidget>

#include <functional>
#include <optional>

class QLineEdit;

namespace corvane {

class AppModel;
class Chevron;
class ConnectionState;
class Text;

// ---- decisions ----------------------------------------------------------------------------------
// "Connected" while connected, "Connecting" otherwise (the control shows it only while active).
QString placeActiveText(const ConnectionState& state);
// The load of a location as the kit's badge shows it.
LoadLevel loadLevel(Location::Load load);

// ---- views --------------------------------------------------------------------------------------
// A boxed one-line search box led by a magnifying glass; edits call `changed`.
class SearchField : public QWidget {
    Q_OBJECT
public:
    SearchField(const QString& text, bool autofocus, const QString& prompt,
                std::function<void(QString)> changed, QWidget* parent = nullptr);
    QLineEdit* lineEdit() const { return m_edit; }

    static constexpr int kHeight = 36;
    static constexpr int kSpacing = 8;
    static constexpr int kInset = 12;
    static constexpr qreal kRadius = 8;
    static constexpr qreal kFillOpacity = 0.3;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QLineEdit* m_edit;
    bool m_autofocus;
};

// The capsule naming the chosen city of a country; nothing when there is none.
class CountryBadge : public QWidget {
    Q_OBJECT
public:
    CountryBadge(const LocationGroup& group, const AppModel& model, QWidget* parent = nullptr);
    explicit CountryBadge(QWidget* parent = nullptr);
    std::optional<QString> text() const { return m_text; }
    // The city's line, green while connected.
    void setBadge(const std::optional<QString>& text, bool connected);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<QString> m_text;
    bool m_connected = false;
};

// "chevron.down" that turns up while the group is open.
Chevron* countryChevron(bool open);

// The paid-plan lock beside a location's name.
QWidget* lockTag();

} // namespace corvane
