// The only object that holds the checkout's path, so that every other one stays the same in any
// checkout.

#include "ReferencePictures.h"

namespace corvane::test {

QString referencePicturesFolder() {
    return QStringLiteral(CORVANE_REFERENCE_PICTURES);
}

} // namespace corvane::test
