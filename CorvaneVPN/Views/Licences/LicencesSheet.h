#pragma once

#include "Kit/Sheet/SheetFrame.h"

#include <optional>

class QListWidget;
class QPlainTextEdit;

namespace corvane {

// The open-source components and fonts the application ships, and the licence text of the one
// selected. Opens on the first; "Done" or Return closes it.
class LicencesSheet : public SheetFrame {
    Q_OBJECT
public:
    explicit LicencesSheet(QWidget* parent = nullptr);

    std::optional<QString> selection() const;
    void select(const std::optional<QString>& name);
    // The detail as shown now.
    QString detailText() const;

private:
    void showSelected();

    QListWidget* m_list;
    QPlainTextEdit* m_detail;
};

} // namespace corvane
