// The memory of a program other than the converter, through the platform
// seam: linking tolvane_allocation replaces the global operator new and
// delete with ones that ask files/platform.h, so that a test can refuse any
// allocation the program makes, the standard containers' included. Refused
// memory is std::bad_alloc, for the program's edge to report. The converter
// keeps its own allocator (PlatformAllocator) and its own message, and does
// not link this.
#pragma once
