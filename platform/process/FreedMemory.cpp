/*
 * Delegates to glibc's malloc_trim, asking it to keep no padding at the heap top.
 */
#include "platform/process/FreedMemory.h"

#include <malloc.h>

namespace platform {

void returnFreedMemory()
{
    ::malloc_trim(0);
}

} // namespace platform
