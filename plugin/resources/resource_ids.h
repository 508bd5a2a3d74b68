// Identifiers of the plug-in's resources and of the main dialog's controls.
#pragma once

#define IDD_MAIN 1000
#define IDD_ABOUT 9998

// Bitmaps made at build time: the dialogs' texture and the 24 pictures of the animated logo
#define IDB_DIALOG_TEXTURE 7011
#define IDB_LOGO_FIRST 10000
#define IDB_LOGO_COUNT 24
// The panel texture of the LED meters' "Retro" look
#define IDB_PANEL_TEXTURE 7201

// Artwork of the instrument effects (custom resource type "CPX"), drawn at build time
#define IDR_DIGIT_STRIP_LARGE 7208
#define IDR_DIGIT_STRIP_SMALL 7209
#define IDR_STOPWATCH_DIAL 7213
#define IDR_STOPWATCH_SILHOUETTE 7214
#define IDR_RADAR_GRATICULE 7210
#define IDR_VU_RECTANGULAR_FACE 7202
#define IDR_VU_RECTANGULAR_OVERLAY 7203
#define IDR_VU_RECTANGULAR_OVERLAY_WEIGHT 7204
#define IDR_VU_ROUND_FACE 7205
#define IDR_VU_ROUND_SHADING 7206
#define IDR_VU_ROUND_BACKGROUND_WEIGHT 7207
#define IDR_TACHOMETER_DIAL 7211
#define IDR_TACHOMETER_MASK 7212
#define IDR_ALTIMETER_FACE 7220
#define IDR_ALTIMETER_SILHOUETTE 7221
#define IDR_DATA_PAD_CASE 7215
#define IDR_DATA_PAD_SHADOW 7216
#define IDR_DATA_PAD_GLYPHS 7217
#define IDR_DATA_PAD_SIMPLE_CASE 7218
#define IDR_DATA_PAD_SIMPLE_SHADOW 7219
#define IDR_EDITOR_SKY 7222

// Main dialog controls
#define IDC_BUILD 1
#define IDC_CANCEL 2
#define IDC_HELP_BUTTON 9
#define IDC_TRUE_COLOUR 10
#define IDC_DELAY 11
#define IDC_PALETTE_LIST 13
#define IDC_CUSTOM_PALETTE 14
#define IDC_DITHER 15
#define IDC_LOGO 17
#define IDC_ABOUT 18
#define IDC_SUPERCOMPRESS 19
#define IDC_ADD_COMMENT 20
#define IDC_ANTIALIAS 22
#define IDC_MASK_BACKGROUND 29
#define IDC_EFFECT_LIST 30
#define IDC_TEST 35
#define IDC_PREVIEW 36
#define IDC_TRANSPARENT 46
#define IDC_FRAME_SIZE 47
#define IDC_ADVANCED 48
// A number field's spin box has the field's id plus this, on the effect pages too
#define ZX_SPIN_ID_OFFSET 10000
#define IDC_DELAY_SPIN (IDC_DELAY + ZX_SPIN_ID_OFFSET)
// Labels have ids of their own: a dialog whose static has id -1 passes for a message box
#define IDC_FRAME_SIZE_LABEL 1001
#define IDC_DELAY_LABEL 1002
#define IDC_EFFECT_LABEL 1003
#define IDC_PALETTE_LABEL 1004

// About box controls
#define IDC_ABOUT_HEADING 101
#define IDC_ABOUT_TEXT 102
#define IDC_ABOUT_LOGO 106
#define IDC_VIEW_LICENSE 203
#define IDC_WEB_PAGE 205

// Marker item box ("EDITMARKERLISTBOX") controls; each label has its field's id plus 1000
#define IDC_MARKER_NAME 101
#define IDC_MARKER_ROTATION 102
#define IDC_MARKER_OFFSET 103
#define ZX_LABEL_ID_OFFSET 1000

// Data point boxes ("EDITTACHDATAPOINTBOX", "EDITALTIMETERDATAPOINTBOX"): number fields with
// their spin boxes and labels
#define IDC_POINT_POSITION 101
#define IDC_POINT_READING 102

// Advanced settings box ("ADVANCEDBOX") controls: number fields with their spin boxes (id plus
// ZX_SPIN_ID_OFFSET) and labels (id plus ZX_LABEL_ID_OFFSET)
#define IDC_ADVANCED_VU_INTERCHANNEL 101
#define IDC_ADVANCED_VU_YELLOW_RANGE 102
#define IDC_ADVANCED_VU_RED_RANGE 103
#define IDC_ADVANCED_VU_ETCH_HIGHLIGHT 104
#define IDC_ADVANCED_VU_ETCH_SHADOW 105
#define IDC_ADVANCED_VU_INTERLED_HORZ 106
#define IDC_ADVANCED_VU_INTERLED_VERT 107
#define IDC_ADVANCED_VU_DARK_FACTOR 108
#define IDC_ADVANCED_VU_EDGE_PAD_HORZ 109
#define IDC_ADVANCED_VU_EDGE_PAD_VERT 110
#define IDC_ADVANCED_SCAN_DARK_FACTOR 111
#define IDC_ADVANCED_RADAR_FONT_SIZE 112
#define IDC_ADVANCED_ARC_AFTER_IMAGE 113
#define IDC_ADVANCED_ARC_AFTER_AFTER 114
#define IDC_ADVANCED_LADDER_DEPTH 115
#define IDC_ADVANCED_DATAPAD_DARKNESS 116
#define IDC_ADVANCED_ALTIMETER_PRESSURE 117
#define IDC_ADVANCED_ALTIMETER_ALTITUDE 118
#define IDC_ADVANCED_FONT_BOLD 120
#define IDC_ADVANCED_FONT 121
#define IDC_ADVANCED_LABEL_LEFT 122
#define IDC_ADVANCED_LABEL_RIGHT 123
#define IDC_ADVANCED_LABEL_MONO 124

// String table: general error texts (0-15), then the fixed palettes' names in palette order
#define IDS_MEMORY_ERROR 6
#define IDS_PALETTE_FIRST 1600
#define IDS_PALETTE_COUNT 9

#define ZX_VERSION_MAJOR 2
#define ZX_VERSION_MINOR 0
#define ZX_VERSION_PATCH 15
