#pragma once

#include <QString>

namespace corvane::test {

// The folder in the source tree that holds the reviewed pictures the view tests compare with.
QString referencePicturesFolder();

} // namespace corvane::test
