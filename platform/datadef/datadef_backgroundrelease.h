#pragma once
// BackgroundRelease: objects let go of on a thread of their own, so that the caller does not wait while
// their memory is freed (a replaced rule set of 50,000 conditions takes tens of milliseconds).
#include <memory>

#include "kvx4datadef_export.h"

namespace KVX4DataDef {

class KVX4DATADEF_EXPORT BackgroundRelease
{
public:
    // Lets go of `object` on the release thread. The object must be reached by nobody else through plain
    // pointers; other shares keep it alive as usual. At process exit it is let go of at once.
    static void release(std::shared_ptr<const void> object);
    // Returns once everything handed over before the call has been let go of.
    static void waitUntilDone();
};

} // namespace KVX4DataDef
