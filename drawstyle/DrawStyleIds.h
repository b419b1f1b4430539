/*
 * Each id below is bound in DrawStyleCommands.cpp to its own handler, which runs the drawing-style
 * frame with a fixed mode 0..9 in the order listed.
 */
#pragma once
// Command identifiers of the ten drawing styles.
constexpr unsigned ID_EFFECT_COLOR_INK = 32920;
constexpr unsigned ID_EFFECT_INK_PAINTING = 32921;
constexpr unsigned ID_EFFECT_BLACK_INK = 32923;
constexpr unsigned ID_EFFECT_TRACE = 32942;
constexpr unsigned ID_EFFECT_COLOR_PENCIL = 32943;
constexpr unsigned ID_EFFECT_PENCIL = 32944;
constexpr unsigned ID_EFFECT_PEN = 32945;
constexpr unsigned ID_EFFECT_PASTEL = 32946;
constexpr unsigned ID_EFFECT_CHARCOAL = 32947;
constexpr unsigned ID_EFFECT_CONTE = 32948;
