#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace corvane::platform {
class Bundle;
}

namespace corvane {

// One component or font the application ships, with the resource holding its licence text.
struct OpenSourceLicence {
    QString name;
    QString summary;
    QString file;

    bool operator==(const OpenSourceLicence&) const = default;
};

namespace Licences {

// Libraries first, then the fonts, then the icon set; always in this order.
QList<OpenSourceLicence> all();
// The text of "<file>.txt" in the bundle's resources, read afresh; the summary when it is missing
// or not valid UTF-8.
QString text(const OpenSourceLicence& licence, const platform::Bundle& bundle);
// The detail for a selection: the first entry of that name, or nothing.
std::optional<OpenSourceLicence> selected(const std::optional<QString>& selection);

} // namespace Licences

} // namespace corvane
