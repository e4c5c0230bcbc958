#pragma once

#include "Screens/Settings/NotificationSettingsScreen.h"

#include <QHash>
#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace corvane {

class AppModel;
class PushDeviceRow;
class ListSection;
class SettingCheckbox;
class Text;

// The account's devices with a push switch each, in a bordered box; stripes on every second row.
// A row is made when its device arrives and kept while the account has it.
class NotificationDeviceTable : public QWidget {
    Q_OBJECT
public:
    explicit NotificationDeviceTable(QWidget* parent = nullptr);
    void setDevices(const QList<NotificationDeviceShown>& devices);

    static constexpr int kRowHeight = 28;
    static constexpr int kMaxWidth = 420;

Q_SIGNALS:
    // The person flipped a device's switch.
    void enabledFlipped(const QString& id, bool on);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QVBoxLayout* m_rows;
    QHash<QString, PushDeviceRow*> m_rowsByID;
    Text* m_empty;
};

// Which topics the account gets pushed, and push per device; loads afresh each time it is shown.
class NotificationSettingsPage : public QWidget {
    Q_OBJECT
public:
    explicit NotificationSettingsPage(AppModel& model, QWidget* parent = nullptr);

    NotificationSettingsScreen& screen() const { return *m_screen; }
    Text* errorLine() const { return m_error; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showTopics(const std::optional<PushPreferences>& topics);

    NotificationSettingsScreen* m_screen;
    ListSection* m_topics;
    QList<SettingCheckbox*> m_topicBoxes;
    NotificationDeviceTable* m_table;
    Text* m_error;
};

} // namespace corvane
