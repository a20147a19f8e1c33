/*
 * Hands out the QUORVANE_VERSION macro, which the build must define.
 */
#include "core/Version.h"

namespace Quorvane::Core {
const char* VersionString() { return QUORVANE_VERSION; }
} // namespace Quorvane::Core
