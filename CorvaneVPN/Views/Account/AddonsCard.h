#pragma once

#include "Models/Location.h"

#include <QList>
#include <QWidget>

namespace corvane {

class AppModel;
class Card;

// Which rows the add-ons card shows: none at all unless the access is active and paid; the
// residential row when any location offers a residential IP (available or not).
struct AddonsCardRows {
    bool visible = false;
    bool residential = false;
    friend bool operator==(const AddonsCardRows&, const AddonsCardRows&) = default;
};
AddonsCardRows addonsCardRows(bool accessActive, bool isFree, const QList<Location>& locations);

// The IP add-ons of a paid account, each with "Add", which opens the IP purchase sheet.
class AddonsCard : public QWidget {
    Q_OBJECT
public:
    explicit AddonsCard(AppModel& model, QWidget* parent = nullptr);

    static constexpr qreal kRadius = 12;
    static constexpr int kRowSpacing = 12;
    static constexpr int kHorizontalInset = 20;
    static constexpr int kVerticalInset = 14;
    static constexpr int kButtonHeight = 32;

private:
    void rebuild();
    QWidget* row(const QString& name, const QString& title, const QString& detail, bool residential);

    AppModel& m_model;
    AddonsCardRows m_shown;
    Card* m_card = nullptr;
};

} // namespace corvane
