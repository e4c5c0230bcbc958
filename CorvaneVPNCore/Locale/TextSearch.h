#pragma once

#include <QString>
#include <QStringView>

#include <memory>

namespace corvane::locale {

// One search run over many texts, as localizedContains reads letters: the search is prepared once,
// so each text costs only the match.
class TextSearch {
public:
    explicit TextSearch(QStringView search);
    ~TextSearch();
    TextSearch(const TextSearch&) = delete;
    TextSearch& operator=(const TextSearch&) = delete;

    // Whether `text` contains the search; an empty search is in every text.
    bool foundIn(QStringView text) const;

private:
    struct Prepared;
    QString m_search;
    bool m_plainAscii = false;
    std::unique_ptr<Prepared> m_prepared;
};

} // namespace corvane::locale
