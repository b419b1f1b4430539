#pragma once
// The program's heap. The photo runs spread their work over threads that
// allocate and free buffers of megabytes, one thread freeing what another
// allocated. With an arena per thread, what is freed stays held in arenas
// whose free end the system never gets back, and the next run's new threads,
// taking other arenas, leave more held: the process grew run after run and
// peaked higher in a run that followed others. With one arena every thread
// reuses what any thread freed, and a run's free memory can be handed back
// once it has ended.

// Makes every thread allocate from the one heap arena. Call it first thing,
// before any thread is started: threads that allocate before it keep arenas
// of their own.
void UseOneHeapArena();

// Hands the heap's free memory back to the system: after a photo run, once
// its threads have ended.
void ReleaseFreeHeap();
