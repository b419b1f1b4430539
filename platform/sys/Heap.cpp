/*
 * Wraps two glibc malloc controls: one arena for all threads, and trimming free memory.
 */
#include "platform/sys/Heap.h"

#include <malloc.h>

void UseOneHeapArena() { mallopt(M_ARENA_MAX, 1); }

void ReleaseFreeHeap() { malloc_trim(0); }
