// Handing memory freed in bulk back to the system.
#pragma once

// After a large set of small blocks was freed (a closed report's pages and rows), the C library
// keeps the pages for later use and the process stays as large as at its peak; this returns
// what is free at the top and inside the heap.
void GiveBackFreedMemory();
