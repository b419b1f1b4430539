#pragma once
// The IK5 codec modules as the image core reaches them: five shared
// libraries looked for in the program's own folder (libIK5COM.so,
// libIK5FILE.so, libIK5SCAN.so, libIK5PRINT.so, libIK5EFFECT.so, loaded in
// that order) and the seven entries that are used, plus the header-only size
// query and the row-by-row load. A library or entry that is missing leaves
// its slot empty; the operations that need it then fail quietly.
#include <string>

#include "platform/ik5/Ik5Api.h"

struct Ik5Entries {
    IK5FileLoadFn FileLoad = nullptr;           // libIK5FILE
    IK5FileImageSizeFn FileImageSize = nullptr; // libIK5FILE (header-only size)
    IK5FileLoadRowsFn FileLoadRows = nullptr;   // libIK5FILE (row by row)
    IK5JpegFileSaveFn JpegFileSave = nullptr;   // libIK5FILE
    IK5BmpFileSaveFn BmpFileSave = nullptr;     // libIK5FILE
    IK5PngFileSaveFn PngFileSave = nullptr;     // libIK5FILE
    IK5TiffFileSaveFn TiffFileSave = nullptr;   // libIK5FILE
    IK5CreateImageFn CreateImage = nullptr;     // libIK5EFFECT
    IK5FreeMemoryFn FreeMemory = nullptr;       // libIK5COM
};

// The entry slots (all empty before LoadIK5Library and after FreeIK5Library).
const Ik5Entries& Ik5();

// Loads the modules from the program's folder (the folder of
// /proc/self/exe) and looks up the entries. Safe to call again: modules
// already loaded are released first.
void LoadIK5Library();
// Releases every loaded module, same order, and empties the slots.
void FreeIK5Library();

// Where the modules are looked for (the program's folder unless set).
std::string Ik5ModuleFolder();
// For tests: look in another folder ("" restores the program's folder).
void SetIk5ModuleFolder(const std::string& folder);
