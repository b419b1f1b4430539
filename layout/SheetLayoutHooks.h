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
