/*
 * Maps the symbol names that views ask for to an icon name and a filled flag, using one table
 * fixed at compile time. lookup searches it by halving, which gives right answers only while the
 * rows stay in byte order, so a static_assert stops the build when a row is out of place.
 * tableNames lists the same rows in the same order. Nothing here changes at run time, so there is
 * no shared state to guard.
 */
#include "Symbols/SymbolTable.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <string_view>

namespace corvane::platform::symbols {

namespace {

// The one table from the names views ask for to the icon set's names. Kept sorted by name.
constexpr auto kTable = std::to_array<TableEntry>({
    {"apple.logo", "apple-logo", false},
    {"arrow.clockwise", "arrow-clockwise", false},
    {"arrow.down", "arrow-down", false},
    {"arrow.down.doc", "file-arrow-down", false},
    {"arrow.left", "arrow-left", false},
    {"arrow.right", "arrow-right", false},
    {"arrow.up", "arrow-up", false},
    {"bell", "bell", false},
    {"bell.badge", "bell-ringing", false},
    {"bell.fill", "bell", true},
    {"bell.slash", "bell-slash", false},
    {"bolt.fill", "lightning", true},
    {"book.fill", "book", true},
    {"candybarphone", "device-mobile-speaker", false},
    {"checkmark", "check", false},
    {"checkmark.circle.fill", "check-circle", true},
    {"checkmark.shield", "shield-check", false},
    {"chevron.down", "caret-down", false},
    {"chevron.right", "caret-right", false},
    {"chevron.up.chevron.down", "caret-up-down", false},
    {"creditcard", "credit-card", false},
    {"creditcard.fill", "credit-card", true},
    {"doc.on.doc", "copy", false},
    {"ellipsis.circle", "dots-three-circle", false},
    {"envelope.fill", "envelope", true},
    {"exclamationmark.circle", "warning-circle", false},
    {"exclamationmark.octagon.fill", "warning-octagon", true},
    {"exclamationmark.shield.fill", "shield-warning", true},
    {"exclamationmark.triangle.fill", "warning", true},
    {"gearshape", "gear", false},
    {"gift", "gift", false},
    {"globe", "globe", false},
    {"house.fill", "house", true},
    {"info.circle", "info", false},
    {"iphone", "device-mobile", false},
    {"key", "key", false},
    {"laptopcomputer", "laptop", false},
    {"laptopcomputer.and.iphone", "devices", false},
    {"largecircle.fill.circle", "radio-button", false},
    {"lifepreserver", "lifebuoy", false},
    {"lock.fill", "lock", true},
    {"lock.rotation", "lock-key", false},
    {"lock.shield.fill", "shield", true},
    {"magnifyingglass", "magnifying-glass", false},
    {"mappin.and.ellipse", "map-pin-area", false},
    {"megaphone.fill", "megaphone", true},
    {"message.fill", "chat-circle", true},
    {"minus", "minus", false},
    {"pause.circle.fill", "pause-circle", true},
    {"pencil", "pencil-simple", false},
    {"person.2.fill", "users", true},
    {"person.badge.key", "identification-badge", false},
    {"person.crop.circle", "user-circle", false},
    {"plus", "plus", false},
    {"power", "power", false},
    {"shield.lefthalf.filled", "shield-checkered", false},
    {"sparkles", "sparkle", false},
    {"square.and.arrow.up", "export", false},
    {"square.and.pencil", "note-pencil", false},
    {"star", "star", false},
    {"star.fill", "star", true},
    {"touchid", "fingerprint", false},
    {"wifi.exclamationmark", "wifi-x", false},
    {"xmark", "x", false},
    {"xmark.circle.fill", "x-circle", true},
});

// Compares neighbouring rows as string_views, because comparing the const char* members themselves
// would compare addresses. The order is by byte: "." comes before digits and letters, so
// "arrow.down.doc" belongs between "arrow.down" and "arrow.left", and "person.2.fill" before
// "person.badge.key".
constexpr bool sortedByName() {
    for (std::size_t i = 1; i < kTable.size(); ++i) {
        // Strictly less, so a name entered twice fails the build as well.
        if (!(std::string_view(kTable[i - 1].name) < std::string_view(kTable[i].name)))
            return false;
    }
    return true;
}
static_assert(sortedByName(), "keep the symbol table sorted by name");

} // namespace

std::optional<TableEntry> lookup(const QString& name) {
    // The view below points into these bytes, so they need a variable that lives until the search
    // is over.
    const QByteArray key = name.toUtf8();
    const std::string_view wanted(key.constData(), std::size_t(key.size()));
    const auto it = std::lower_bound(
        kTable.begin(), kTable.end(), wanted,
        [](const TableEntry& entry, std::string_view value) { return std::string_view(entry.name) < value; });
    // lower_bound stops at the first row not less than the wanted name, which may be another
    // symbol: "bell.circle" stops at "bell.fill", and a name after "xmark.circle.fill" stops at
    // the end. Only an equal name is a hit.
    if (it == kTable.end() || std::string_view(it->name) != wanted)
        return std::nullopt;
    // The copy's pointers lead to string literals, so the caller may keep it for as long as it
    // likes.
    return *it;
}

QStringList tableNames() {
    QStringList names;
    for (const TableEntry& entry : kTable)
        names.append(QString::fromLatin1(entry.name));
    return names;
}

} // namespace corvane::platform::symbols
