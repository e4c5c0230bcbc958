/*
 * Picks one phase from three flags, first match winning: loading and failed both true give the
 * spinner.
 */
#include "Kit/Compose/ContentState.h"

namespace corvane {

ContentPhase contentPhase(bool loading, bool hasContent, bool failed) {
    if (hasContent)
        return ContentPhase::content;
    if (loading)
        return ContentPhase::loading;
    if (failed)
        return ContentPhase::error;
    return ContentPhase::empty;
}

} // namespace corvane
