#pragma once
// The batch resizer: every photo marked ○ becomes a resized JPEG file in an
// output folder inside the source folder. Helpers shared by its workers and
// seams for tests.
#include <functional>
#include <string>

// The output name's stem of a source file: the name without its ".jpg" or
// ".jpeg" ending, whatever its case ("a.JPEG" -> "a"). Other names are kept
// whole.
std::string BatchOutputStem(const std::string& fileName);

// The size of a resized photo of W x H for the long side `size`: the long
// side becomes size, the other follows the ratio, cut toward zero (at least
// 1); make_square stretches both sides to size.
void BatchTargetSize(int W, int H, int size, int make_square, int& w, int& h);

// The pause before each marked photo that lets the user reach the stop
// button (100 milliseconds unless changed).
void SetBatchPhotoPause(unsigned ms);
// Called with the list index of each marked photo right after it has been
// selected in the right list, before it is read (empty: nothing).
void SetBatchPhotoObserver(std::function<void(int index)> observer);
