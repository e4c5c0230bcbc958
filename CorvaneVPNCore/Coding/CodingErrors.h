#pragma once

#include <QString>

#include <exception>
#include <string>

namespace corvane::coding {

// Why a JSON document could not be read. The kinds match the readers' rules: a value of the
// wrong JSON kind, a required key that is missing, a required value that is null, and a value
// of the right kind whose content is unusable (an unknown raw value, a bad date).
class DecodingError : public std::exception {
public:
    enum class Kind { typeMismatch, keyNotFound, valueNotFound, dataCorrupted };

    DecodingError(Kind kind, QString codingPath, QString description);

    Kind kind() const { return m_kind; }
    // Where in the document, as "data.peers[0].endpoint"; empty for the top level.
    const QString& codingPath() const { return m_codingPath; }
    const QString& description() const { return m_description; }
    const char* what() const noexcept override { return m_what.c_str(); }

private:
    Kind m_kind;
    QString m_codingPath;
    QString m_description;
    std::string m_what;
};

// A value that JSON cannot carry, such as a non-finite number.
class EncodingError : public std::exception {
public:
    explicit EncodingError(QString description);
    const QString& description() const { return m_description; }
    const char* what() const noexcept override { return m_what.c_str(); }

private:
    QString m_description;
    std::string m_what;
};

} // namespace corvane::coding
