#pragma once

#include <QByteArray>

namespace corvane {

// Overwrites a secret's bytes with zeros where it is dropped, so that freed memory (or a core
// dump) keeps no copy. A buffer that another copy still shares is its other holders' to drop and
// stays as it is; answers whether the bytes were overwritten.
bool wipe(QByteArray& bytes);

} // namespace corvane
