#pragma once
// Seams of the layout run for tests and benchmarks.
#include <functional>

// The pause before each photo that lets the user reach the stop button
// (100 milliseconds unless changed).
void SetLayoutPhotoPause(unsigned ms);
unsigned GetLayoutPhotoPause();

// Called with the list index of each photo right after it has been selected
// in the right list, before it is read (empty: nothing).
void SetLayoutPhotoObserver(std::function<void(int index)> observer);

// Called on the run's thread, between two pumps of its messages, while the
// run waits for photo `index` to be decoded (empty: nothing).
void SetLayoutPhotoWaitObserver(std::function<void(int index)> observer);

// Called on the thread that decodes photo `index` of a run, before its file
// is read (empty: nothing). Set only while no run is going on.
void SetLayoutDecodeObserver(std::function<void(int index)> observer);
