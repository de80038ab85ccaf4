#pragma once
// Giving memory the process has freed back to the system. The C library keeps freed heap memory
// for later allocations, and after large blocks (a client's large frame, say) have come and gone,
// most of it would stay with the process; this hands the free pages back.

namespace platform {

// Returns the free memory of every heap of the process to the system. Costs a walk over the heaps:
// call it after large blocks were freed, not after every small one.
void returnFreedMemory();

} // namespace platform
