#pragma once

#include <malloc.h>

// Keeps freed memory in the process, large blocks included: otherwise
// whichever run first needs more memory than the last one freed pays the
// kernel for fresh pages (dear on a virtual machine), and that, not the code
// measured, decides the comparisons. The first run of a process pays once.
inline void keepFreedMemory()
{
    ::mallopt(M_MMAP_THRESHOLD, 1 << 30);
    ::mallopt(M_TRIM_THRESHOLD, 1 << 30);
}
