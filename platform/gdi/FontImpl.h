#pragma once
// What a created font resolves to inside Qt (private to the drawing code).
#include <QFont>
#include <QString>

#include "platform/gdi/GdiObjects.h"

struct CFont::Impl {
    QFont font;          // pixel-sized, no antialiasing, no kerning
    QString family;      // the family actually used
    int cellHeight = 0;  // ascent + descent in pixels
    int ascent = 0;
    int emSize = 0;
    bool valid = false;  // false when no font could be loaded
};
