#pragma once

#include <QString>

#include <optional>

namespace corvane::platform::symbols {

// One symbol of the table: the icon set's base name and whether the filled variant is drawn.
struct TableEntry {
    const char* name;
    const char* icon;
    bool filled;
};

std::optional<TableEntry> lookup(const QString& name);
QStringList tableNames();

} // namespace corvane::platform::symbols
