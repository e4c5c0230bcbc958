#pragma once

#include "Views/Connect/LocationPickerDecisions.h"

#include "Kit/Controls/AbstractButton.h"

#include <QSet>
#include <QWidget>

#include <functional>

namespace corvane {

class CorvaneVPNScroll;
class LatencyText;
class PageReads;
class SearchField;
class Text;

// One selectable row of the picker: flag, two lines, an optional address, latency and load, and a
// check mark on the current target.
class PickRow : public AbstractButton {
    Q_OBJECT
public:
    PickRow(const QString& objectName, const PickRowContent& content, const AppModel& model,
            QWidget* parent = nullptr);
    const PickRowContent& content() const { return m_content; }
    // The smart-location model's readings change under an open picker: the row's second line
    // and latency follow in place, so the list neither rebuilds nor scrolls.
    void follow(const AppModel& model);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    PickRowContent m_content;
    Text* m_detail;
    LatencyText* m_latency = nullptr;
};

// The sheet in which the person picks the place of their IP: dedicated IPs, the smart choice and
// the shared locations grouped by country, narrowed by one search. Every pick closes it.
class LocationPicker : public QWidget {
    Q_OBJECT
public:
    LocationPicker(AppModel& model, std::function<void()> close, QWidget* parent = nullptr);

    void pick(const ConnectTarget& target);
    void setSearch(const QString& search);
    void toggleCountry(const QString& countryCode);
    SearchField* searchField() const { return m_search; }
    QWidget* list() const { return m_list; }

private:
    void rebuildList();
    void followSmartLocation();
    void addSection(const QString& title);
    void addRow(const QString& objectName, const PickRowContent& content);
    void addCountry(const LocationGroup& group);

    AppModel& m_model;
    std::function<void()> m_close;
    QString m_searchText;
    QSet<QString> m_expandedCountries;
    SearchField* m_search;
    CorvaneVPNScroll* m_scroll;
    QWidget* m_list = nullptr;
    PageReads* m_reads = nullptr;
    PageReads* m_rowReads = nullptr;
};

} // namespace corvane
