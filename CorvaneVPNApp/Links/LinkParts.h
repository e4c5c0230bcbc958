#pragma once

#include <QString>

#include <optional>

namespace corvane {

// The parts of an address by the generic syntax alone (RFC 3986, appendix B), as written: nothing
// is resolved, lower-cased or decoded. Links handed in from outside are read this way, so that
// their scheme and host are compared in the case they were written in.
struct LinkParts {
    QString scheme;
    std::optional<QString> authority;
    QString path;
    std::optional<QString> query;

    static std::optional<LinkParts> split(const QString& text);
    // The authority's host in its percent-encoded form, without user information and port; empty
    // without an authority.
    QString host() const;
};

} // namespace corvane
