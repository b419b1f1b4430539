#pragma once
// The mosaic composer: the document's image is cut into square cells, every
// listed photo becomes one square tile, and each cell receives the tile whose
// mean colour is nearest to the cell's colour, upright or turned.
#include "platform/sys/Types.h"

constexpr UINT ID_MOSAIC_RUN = 33063;          // 実行
constexpr UINT ID_MOSAIC_CONDITIONS = 33064;   // 条件設定

// Size of the mosaic for a W x H target, long side `finalSize`, tiles of
// `tileSide`: the scaled size (the short side's ratio truncated), the cells
// that fit in it whole, and the size of the result.
struct MosaicGrid {
    int scaledWidth = 0;    // W'
    int scaledHeight = 0;   // H'
    int columns = 0;        // C = W' div T
    int rows = 0;           // R = H' div T
    int Width(int tileSide) const { return columns * tileSide; }
    int Height(int tileSide) const { return rows * tileSide; }
};
MosaicGrid ComputeMosaicGrid(int width, int height, int finalSize, int tileSide);

// How a tile is placed in a cell.
enum class MosaicTurn { Up, Right, Down, Left };   // upright, quarter clockwise, half, quarter anticlockwise

// Orientation modes of the material dialog.
enum : int {
    MOSAIC_UPRIGHT = 0,         // 上向き画像のみ
    MOSAIC_UPRIGHT_RIGHT = 1,   // 上向きと右向き
    MOSAIC_UPRIGHT_LEFT = 2,    // 上向きと左向き
    MOSAIC_IN_TURN = 3,         // 上下左右を順番に
    MOSAIC_RANDOM = 4,          // 上下左右をランダムに
};

// The placement of cell (c, r) in modes 0-3; mode 4 draws one number of the
// generator per call (the caller seeds it before the first cell).
MosaicTurn MosaicCellTurn(int mode, int c, int r);

// The tile nearest to (red, green, blue) by the sum of the three absolute
// differences, among the tiles whose `ready` entry is non-zero. On a cell with
// r + c even the first of equally near tiles keeps it, with r + c odd the last
// one takes it. -1 when no tile is ready.
int MatchMosaicTile(const BYTE* tileRed, const BYTE* tileGreen, const BYTE* tileBlue, const BYTE* ready, int count,
                    int red, int green, int blue, int c, int r);
