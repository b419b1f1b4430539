/*
 * Numeric command and string-table identifiers the editor's message maps and message boxes refer
 * to. The texts follow the string identifiers as comments.
 */
#pragma once
// Command identifiers of the editor's own commands (the effect commands keep
// theirs beside their handlers).
#include "platform/sys/Types.h"

constexpr UINT ID_OPEN_SOURCE_BMP = 32771;
constexpr UINT ID_OPEN_MASK_BMP = 32780;
constexpr UINT ID_SAVE_MASK_BMP = 32781;
constexpr UINT ID_OPEN_OVER_BMP = 32782;
constexpr UINT ID_NEW_PLAIN_IMAGE = 32797;
constexpr UINT ID_COPY_SOURCE_TO_OVER = 32798;
constexpr UINT ID_MASK_GRADIENT_VERT = 32799;
constexpr UINT ID_MASK_GRADIENT_VERT_REVERSE = 32800;
constexpr UINT ID_MASK_GRADIENT_HORZ = 32801;
constexpr UINT ID_MASK_GRADIENT_HORZ_REVERSE = 32802;
// This value is also in the effect update list, so it is enabled by OnUpdateEffectCommand.
constexpr UINT ID_EFFECT_FILL = 32807;
constexpr UINT ID_OVER_CHANGE_RGB = 32810;
constexpr UINT ID_OVER_CHANGE_CMY = 32811;
constexpr UINT ID_OVER_CHANGE_HSB = 32813;
constexpr UINT ID_OVER_COLOR_AVERAGE = 32814;
constexpr UINT ID_OVER_DISK_BLUR = 32815;
// Bound, with its update handler, in the EditingCommands message map.
constexpr UINT ID_UNDO = 32884;
constexpr UINT ID_REDO = 32885;
constexpr UINT ID_ENTER_COMPOSITE = 32886;
constexpr UINT ID_INVERT_MASK = 32887;
constexpr UINT ID_GRAY_MASK = 32898;
constexpr UINT ID_OPEN_BACKGROUND = 32899;
constexpr UINT ID_SAVE_IMAGE_AS = 32900;
constexpr UINT ID_OPEN_MASK = 32901;

// String-table texts of the editor.
constexpr UINT IDS_CANNOT_OPEN_IMAGE_FILE = 61447;   // 画像ファイルを開くことができませんでした。
constexpr UINT IDS_NO_BACKGROUND = 61448;            // 背景画像が存在しません。…
constexpr UINT IDS_AT_FIRST_STEP = 61454;            // 初期状態です。元に戻せません。
constexpr UINT IDS_AT_NEWEST_STEP = 61455;           // 最新状態です。やり直せません。
constexpr UINT IDS_SIZE_DIFFERS = 61456;             // 現在の画像とサイズが異なるため選択できません。
// ReportEditorFailure loads this text by its number, 61458, for file errors.
constexpr UINT IDS_CANNOT_OPEN_FILE = 61458;         // ファイルを開けませんでした。
constexpr UINT IDS_CANNOT_SAVE_FILE = 61461;         // ファイルを保存できませんでした。
