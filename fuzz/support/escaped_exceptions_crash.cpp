// Linked into every fuzz target over the viewer's engine: an exception that
// escapes the target reaches the engine's uncaught-exception handler, which
// then aborts after its report, so that libFuzzer reports the input as a
// crash and saves it instead of seeing the process exit.
#include "viewer/engine/base/core_utils.h"

namespace {

const bool EscapedExceptionsCrash = (SetUncaughtExceptionAborts(true), true);

}  // namespace
