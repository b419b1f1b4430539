#pragma once
// Command identifiers of the contour and molten-metal effects.
constexpr unsigned ID_EFFECT_DRAW_CONTOUR = 32879;
constexpr unsigned ID_EFFECT_MOLTEN_METAL_GRAY = 32917;
constexpr unsigned ID_EFFECT_MOLTEN_METAL_COLOR = 32918;
