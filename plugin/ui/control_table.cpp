/*
 * Builds kControlTable, the constant list of rows that binds settings variables to dialog
 * controls, and kControlRowCount, its length taken from sizeof. Small constexpr builders fill the
 * twenty positional fields of a ControlRow, so each table entry names only what differs: id,
 * place, setting, list or spin text and change handler. The table first binds controls that
 * already exist in the main dialog, then gives each effect page its value controls, labels and
 * check boxes, grouped under numbered page comments. A control's position comes from its SLOT,
 * CHECK or y argument, not from its order in the array, and each value control shares its slot
 * with its Label. Every explicit change handler in the table is either kRepaint or kQuiet.
 */
#include "ui/control_row.h"

#include "config/settings.h"
#include "resources/page_ids.h"
#include "resources/resource_ids.h"
#include "ui/colour_swatch.h"
#include "ui/data_point_editor.h"
#include "ui/file_control.h"
#include "ui/level_slider.h"
#include "ui/marker_list.h"
#include "ui/option_lists.h"
#include "ui/sound_file_control.h"

#include <commctrl.h>

namespace
{

// The only row handler: a changed value shows at once in the preview.
int RepaintPreview(HWND dialog, UINT, WPARAM, LPARAM)
{
    // A null rectangle invalidates the whole client area of the preview control. FALSE asks for no
    // background erase, so the preview's next WM_PAINT draws over its previous image. Nothing is
    // drawn here. The repaint waits until WM_PAINT is delivered, and invalidations made before
    // then merge into that one paint, so several quick changes cost a single redraw. The control
    // is looked up by id under the window passed in, so the handler finds the preview only when it
    // is called with the dialog that owns IDC_PREVIEW.
    InvalidateRect(GetDlgItem(dialog, IDC_PREVIEW), nullptr, FALSE);
    // The message, WPARAM and LPARAM are ignored and the result is 1 whichever control or message
    // raised it, so this one function can serve every row that is given kRepaint.
    return 1;
}

// kRepaint is RepaintPreview stored as a ControlMessageHandler, so RepaintPreview's signature has
// to keep matching that type. In the table it goes to nearly every effect row whose value shows in
// the preview.
constexpr ControlMessageHandler kRepaint = RepaintPreview;
// kQuiet is a null handler. The table gives it mostly to frame counts, plus a few other options
// such as the disturbance numbers, the Lissajous increment and Y phase, the sound scan pause and
// the stopwatch's real time box. Builders with no handler parameter, such as Label, DialogList and
// DialogNumber, pass nullptr themselves rather than kQuiet.
constexpr ControlMessageHandler kQuiet = nullptr;

// Places on the page grid: value controls in slots down the right of the page, their labels
// to their left, check boxes in rows and columns below the preview pane.
struct Place {
    // These are the top-left corner of a control, in the same units as the widths and heights the
    // builders pass. Row splits them into the row's x and y fields.
    int32_t x, y;
};
// Slot k lies in a single column at x 476, starting at y 10 with rows 28 apart. SLOT(0) is (476,
// 10), SLOT(3) is (476, 94), and SLOT(13), the lowest slot in the table, is (476, 374). The value
// controls placed in slots are 20 high, which leaves a gap of 8 before the next slot's control.
constexpr Place SLOT(int k)
{
    // Only k moves the slot, so moving a control one place down the column means raising its k by
    // one. Nothing here bounds k.
    return {476, 10 + 28 * k};
}
// A label keeps its slot's row, moves to x 384 and drops 2 below the slot's top. For SLOT(3) at
// (476, 94), the label sits at (384, 96). Labels are 88 wide, so they end at 472, 4 short of the
// value control. Their height of 14 keeps them inside the 20-high band of that control, from 96 to
// 110 against 94 to 114.
constexpr Place SLOT_LABEL(Place slot)
{
    return {384, slot.y + 2};
}
// Check boxes sit in columns 112 apart from x 12 and rows 16 apart from y 354. CHECK(0, 0) is (12,
// 354) and CHECK(2, 1) is (124, 386). A check box is 96 by 12, so 16 stays free between columns
// and 4 between rows. The table uses rows 0 to 2 and columns 0 to 2. The boxes lie left of the
// slot column, which starts at 384 with its labels, so they never collide with slot rows at the
// same height.
constexpr Place CHECK(int r, int c)
{
    return {12 + 112 * c, 354 + 16 * r};
}

// kPage is the create mask for every standard control built for an effect page: Number, Check,
// Choice and Label alike. The DialogList, DialogNumber and DialogCheck rows pass 0 instead, so
// none of these bits is set for the main dialog's own controls.
constexpr uint8_t kPage = kCreateAtStart | kCreatePageRow;
// kCreateSubclass is added only for rows that also pass a WNDPROC: Colour, the three file
// controls, Slider, DataPoints and MarkerList. Every builder that uses plain kPage passes nullptr
// as the procedure. The builders keep these two in step: each row with a procedure takes
// kCustomPage, and each kPage row has none.
constexpr uint8_t kCustomPage = kPage | kCreateSubclass;
// None of the styles built in this file includes WS_VISIBLE, so each window created from a row
// starts hidden until something shows it. WS_TABSTOP puts value controls in the dialog's Tab
// order. Label rows build their style without it, since static text takes no focus.
constexpr uint32_t kValueStyle = WS_CHILD | WS_TABSTOP;
// BS_OWNERDRAW on the button class turns off the standard button rendering. The system sends
// WM_DRAWITEM to the parent instead, so the look of colour, file, slider, data-point and marker
// rows comes from whatever handles their drawing rather than from the button class.
constexpr uint32_t kCustomStyle = kValueStyle | BS_OWNERDRAW;

// Row is the only place that knows ControlRow's field order; every other builder goes through it.
// It returns the aggregate by brace initialisation. Because it is constexpr, a row can be built at
// compile time when all its arguments are constant expressions: flags, string literals, function
// addresses and the addresses of namespace-scope settings.
constexpr ControlRow Row(uint32_t id, uint32_t kind, uint8_t create, uint8_t refresh, uint8_t value,
                         WNDPROC proc, ControlInitialiser initialise, ControlMessageHandler handler,
                         void *setting, const char *text, Place place, int32_t width,
                         int32_t height, uint32_t style, const char *className, const char *caption)
{
    // The brace list follows ControlRow's member order and puts 0 in positions 6, 11 and 18 for
    // every row. A member added to or moved within ControlRow must be matched here, or the later
    // values slide into the wrong fields without any error when their types still convert. Place
    // is split so its x and y land in positions 13 and 14.
    return {id, kind, create,  refresh, value, 0,      proc,  initialise, handler,   setting,
            0,  text, place.x, place.y, width, height, style, 0,          className, caption};
}

// A colour swatch is an 80 by 20 owner-drawn button placed in a slot, with an empty caption. Its
// procedure is ColourSwatchProc, and its value is the integer setting passed in.
constexpr ControlRow Colour(uint32_t id, Place slot, int32_t *setting,
                            ControlMessageHandler handler)
{
    // Colour, Slider and DialogList are the only builders that set kValueInitialise. Here no
    // ControlInitialiser goes with it, while DialogList passes one. Like every row that carries
    // its own procedure, a colour row also takes kRefreshAfterWrite.
    return Row(id, kKindCustom, kCustomPage, kRefreshAfterWrite, kValueInteger | kValueInitialise,
               ColourSwatchProc, nullptr, handler, setting, nullptr, slot, 80, 20, kCustomStyle,
               "button", "");
}

// A numeric edit box, 40 by 20, in a slot. The spin argument travels unchanged as the row's text.
// Every Number row in the table gives three comma-separated numbers, such as "64,32760,128".
constexpr ControlRow Number(uint32_t id, Place slot, int32_t *setting, const char *spin,
                            ControlMessageHandler handler)
{
    // ES_NUMBER limits typed input to digits, and WS_BORDER frames the box. Unlike the custom
    // rows, the procedure is null and no refresh flag is set, so the edit box keeps the standard
    // edit class behaviour.
    return Row(id, kKindNumber, kPage, 0, kValueInteger, nullptr, nullptr, handler, setting, spin,
               slot, 40, 20, kValueStyle | WS_BORDER | ES_NUMBER, "edit", "");
}

// A check box, 96 by 12, at a CHECK place. Its caption becomes the window text, and its integer
// setting is the row's value.
constexpr ControlRow Check(uint32_t id, Place place, int32_t *setting, const char *caption,
                           ControlMessageHandler handler)
{
    // BS_AUTOCHECKBOX makes the button flip its own checked state on each click, so nothing in the
    // row has to toggle it.
    return Row(id, kKindCheck, kPage, 0, kValueInteger, nullptr, nullptr, handler, setting, nullptr,
               place, 96, 12, kValueStyle | BS_AUTOCHECKBOX, "button", caption);
}

// A drop-down list of a chosen width in a slot. Its items arrive as one semicolon-separated string
// in the row's text, flagged by kValueItems. For example, "Stereo;Monoral;Left;Right" holds four
// entries.
constexpr ControlRow ChoiceOfWidth(uint32_t id, Place slot, int32_t width, int32_t *setting,
                                   const char *items, ControlMessageHandler handler)
{
    // The height of 220 includes the opened list, because a combo box takes its drop-down extent
    // from the height it is created with; the closed box stays one line high. CBS_DROPDOWNLIST
    // allows picking an item but no free typing. WS_VSCROLL gives the open list a scroll bar when
    // there are more items than fit, as can happen with the bar graph's fourteen types or the
    // thirty-four increment entries.
    return Row(id, kKindChoice, kPage, 0, kValueInteger | kValueItems, nullptr, nullptr, handler,
               setting, items, slot, width, 220, kValueStyle | WS_VSCROLL | CBS_DROPDOWNLIST,
               "combobox", "");
}

// The usual 80-wide drop-down, which the table uses for the channel and increment lists.
constexpr ControlRow Choice(uint32_t id, Place slot, int32_t *setting, const char *items,
                            ControlMessageHandler handler)
{
    // Choice and WideChoice differ only in width. Both go through ChoiceOfWidth, so their style,
    // height and flags cannot drift apart.
    return ChoiceOfWidth(id, slot, 80, setting, items, handler);
}

// The bar graph's type names are longer than the other lists' items.
constexpr ControlRow WideChoice(uint32_t id, Place slot, int32_t *setting, const char *items,
                                ControlMessageHandler handler)
{
    // At 100 wide, the box starting at the slot's x of 476 ends at 576, 20 further right than the
    // 80-wide controls in the same column.
    return ChoiceOfWidth(id, slot, 100, setting, items, handler);
}

// A caption for the value control in the same slot. The caller passes the slot itself and
// SLOT_LABEL shifts it, so moving a control and its label takes the same SLOT change on both rows.
constexpr ControlRow Label(uint32_t id, Place slot, const char *caption)
{
    // A label binds nothing: its value flags are 0, and it has no setting, handler, procedure or
    // text. SS_RIGHT aligns the caption to the label's right edge at 472, just left of the control
    // at 476, whatever the caption's length, from "Size:" to "Medium volume:".
    return Row(id, kKindLabel, kPage, 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr,
               SLOT_LABEL(slot), 88, 14, WS_CHILD | SS_RIGHT, "static", caption);
}

// File controls: the file name is the control's text.
constexpr ControlRow FileControl(uint32_t id, Place slot, char *setting, WNDPROC proc,
                                 ControlMessageHandler handler)
{
    // File controls take their setting as a char buffer instead of an int32_t, flagged by
    // kValueText together with kValueItems. All three share an 80 by 20 owner-drawn button in a
    // slot and kRefreshAfterWrite. They differ only in the procedure, which the builders below
    // choose.
    return Row(id, kKindCustom, kCustomPage, kRefreshAfterWrite, kValueText | kValueItems, proc,
               nullptr, handler, setting, nullptr, slot, 80, 20, kCustomStyle, "button", "");
}

// The "Image file:" control: choose a picture through the host, open it with the shell.
constexpr ControlRow ImageFile(uint32_t id, Place slot, char *setting, ControlMessageHandler handler)
{
    // Passes ImageFileControlProc. The bar graph page holds the table's only ImageFile row.
    return FileControl(id, slot, setting, ImageFileControlProc, handler);
}

// The "Text file:" control: choose a text with the system's dialog, open it with the shell.
constexpr ControlRow TextFile(uint32_t id, Place slot, char *setting, ControlMessageHandler handler)
{
    // Passes TextFileControlProc. The data pad page holds the table's only TextFile row.
    return FileControl(id, slot, setting, TextFileControlProc, handler);
}

// The "Sound:" control: choose, play and inspect the WAV file.
constexpr ControlRow SoundFile(uint32_t id, Place slot, char *setting,
                               ControlMessageHandler handler)
{
    // Passes SoundFileControlProc. Eight pages in the table use it, each beside a "Sound:" label.
    return FileControl(id, slot, setting, SoundFileControlProc, handler);
}

// A level slider packs its colour and position into one integer shown as its text.
constexpr ControlRow Slider(uint32_t id, int32_t y, int32_t *setting, ControlMessageHandler handler)
{
    // A slider takes a bare y instead of a slot. It is 192 wide from x 364, so it ends at 556,
    // exactly where an 80-wide slot control ends, and it is 16 high. The table's four sliders use
    // y values 234, 262, 290 and 318. These are the tops of SLOT(8) to SLOT(11), 28 apart like the
    // slots.
    return Row(id, kKindCustom, kCustomPage, kRefreshAfterWrite, kValueInteger | kValueInitialise,
               LevelSliderProc, nullptr, handler, setting, nullptr, {364, y}, 192, 16, kCustomStyle,
               "button", "");
}

// A gauge's curve: its points are the control's text.
constexpr ControlRow DataPoints(uint32_t id, int32_t y, char *setting, WNDPROC proc,
                                ControlMessageHandler handler)
{
    // A data-point editor covers the same 364 to 556 band as a slider but is 90 high and bordered.
    // Its text setting and item flag match those of the file controls. The proc argument picks the
    // gauge's procedure: AltimeterPointsProc or TachometerPointsProc in the table. The altimeter's
    // editor, at y 222, covers 222 to 312.
    return Row(id, kKindCustom, kCustomPage, kRefreshAfterWrite, kValueText | kValueItems, proc,
               nullptr, handler, setting, nullptr, {364, y}, 192, 90, kCustomStyle | WS_BORDER,
               "button", "");
}

// The caption sits above the editor rather than beside it: it starts 16 above the given y and is
// 14 high, which leaves a gap of 2. For y 138, the label spans 122 to 136 and the editor starts at
// 138. Callers pass the same y to both builders.
constexpr ControlRow DataPointsLabel(uint32_t id, int32_t y, const char *caption)
{
    // SS_LEFT lines the caption up with the editor's left edge at 364, unlike slot labels, which
    // align right toward their control.
    return Row(id, kKindLabel, kPage, 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr,
               {364, y - 16}, 192, 14, WS_CHILD | SS_LEFT, "static", caption);
}

// The radar's markers: a sorted list filled from the row's text in every run, then from the
// marker list file, which it rewrites when it is destroyed; bound to no setting.
constexpr ControlRow MarkerList(uint32_t id, Place slot, const char *items,
                                ControlMessageHandler handler)
{
    // The list box is 80 by 120 in a slot; placed at SLOT(9) (y 262), it reaches 382. LBS_SORT
    // keeps items in sorted order as they are added. LBS_HASSTRINGS keeps each item's string even
    // though the list is owner-drawn, and LBS_OWNERDRAWFIXED gives all items one height, drawn by
    // the owner. LBS_NOTIFY sends selection and double-click notifications to the parent. This is
    // the table's only kKindListBox row and the only custom row whose value flags are just
    // kValueItems.
    return Row(id, kKindListBox, kCustomPage, kRefreshAfterWrite, kValueItems, MarkerListProc,
               nullptr, handler, nullptr, items, slot, 80, 120,
               kValueStyle | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_SORT | LBS_HASSTRINGS |
                   LBS_OWNERDRAWFIXED,
               "listbox", "");
}

// The main dialog's own controls come from its resource: rows that only bind them.
constexpr ControlRow DialogList(uint32_t id, int32_t *setting, ControlInitialiser initialise)
{
    // The row has no create flags, geometry, style, class or caption, and its handler is fixed at
    // nullptr. Only the id, kind, value flags, setting and ControlInitialiser remain. The two
    // DialogList rows pass FillEffectList and FillPaletteList. They are the only rows in the table
    // that carry a ControlInitialiser function.
    return Row(id, kKindChoice, 0, 0, kValueInteger | kValueInitialise, nullptr, initialise,
               nullptr, setting, nullptr, {}, 0, 0, 0, nullptr, nullptr);
}

// An integer binding for an edit box in the main dialog, with no handler and no text. IDC_DELAY is
// its only user.
constexpr ControlRow DialogNumber(uint32_t id, int32_t *setting)
{
    // Unlike Number, it passes nullptr as the text, so no comma-separated triple comes with it.
    return Row(id, kKindNumber, 0, 0, kValueInteger, nullptr, nullptr, nullptr, setting, nullptr,
               {}, 0, 0, 0, nullptr, nullptr);
}

// The only builder for main dialog controls that takes a handler. Of its eight rows in the table,
// IDC_ANTIALIAS is the one given kRepaint; the rest take kQuiet.
constexpr ControlRow DialogCheck(uint32_t id, int32_t *setting, ControlMessageHandler handler)
{
    // The kind is kKindCheck with create flags 0. Because the check box comes from the dialog
    // resource, its style, including whether it toggles itself, is whatever that resource defines,
    // not set here.
    return Row(id, kKindCheck, 0, 0, kValueInteger, nullptr, nullptr, handler, setting, nullptr, {},
               0, 0, 0, nullptr, nullptr);
}

} // namespace

// clang-format off
const ControlRow kControlTable[] = {
    // The main dialog's options
    DialogList(IDC_EFFECT_LIST,      &settings::MainEffect, FillEffectList),
    DialogList(IDC_PALETTE_LIST,     &settings::MainPalette, FillPaletteList),
    DialogNumber(IDC_DELAY,          &settings::MainDelay),
    DialogCheck(IDC_CUSTOM_PALETTE,  &settings::MainCustompalette, kQuiet),
    DialogCheck(IDC_ADD_COMMENT,     &settings::AddDescriptiveCommentBlock, kQuiet),
    DialogCheck(IDC_TRUE_COLOUR,     &settings::Truecolour, kQuiet),
    DialogCheck(IDC_DITHER,          &settings::MainDither, kQuiet),
    DialogCheck(IDC_MASK_BACKGROUND, &settings::MainMaskBackground, kQuiet),
    DialogCheck(IDC_ANTIALIAS,       &settings::MainAntialias, kRepaint),
    DialogCheck(IDC_SUPERCOMPRESS,   &settings::MainSupercompress, kQuiet),
    DialogCheck(IDC_TRANSPARENT,     &settings::MainTransparent, kQuiet),
    // 0 "Alien Overflight"
    Colour(kOverflightScaleColour,     SLOT(0), &settings::MainPlasmaScaleColor, kRepaint),
    Label(kOverflightScaleColourLabel, SLOT(0), "Scale:"),
    Number(kOverflightSize,            SLOT(3), &settings::MainPlasmaSize, "64,32760,128", kRepaint),
    Label(kOverflightSizeLabel,        SLOT(3), "Size:"),
    Number(kOverflightFrames,          SLOT(7), &settings::MainPlasmaFrames, "32,1024,128", kQuiet),
    Label(kOverflightFramesLabel,      SLOT(7), "Frames:"),
    Check(kOverflightUseScaleCheck,    CHECK(0, 0), &settings::MainPlasmaUseScale, "Use scale", kRepaint),
    Colour(kOverflightPanelColour,     SLOT(1), &settings::MainPlasmaPanelColor, kRepaint),
    Label(kOverflightPanelColourLabel, SLOT(1), "Panel:"),
    Colour(kOverflightBezelColour,     SLOT(2), &settings::MainPlasmaBezelColor, kRepaint),
    Label(kOverflightBezelColourLabel, SLOT(2), "Bezel:"),
    Number(kOverflightBezelSize,       SLOT(5), &settings::MainPlasmaBezelSize, "16,32,10", kRepaint),
    Label(kOverflightBezelSizeLabel,   SLOT(5), "Bezel size:"),
    Number(kOverflightRandomSeed,      SLOT(6), &settings::MainPlasmaSeed, "1000,32760,10632", kRepaint),
    Label(kOverflightRandomSeedLabel,  SLOT(6), "Random seed:"),
    Check(kOverflightUseBezelCheck,    CHECK(0, 1), &settings::MainPlasmaUseBezel, "Use bezel", kRepaint),
    Number(kOverflightTerrain,         SLOT(4), &settings::MainPlasmaTerrain, "4,32,4", kRepaint),
    Label(kOverflightTerrainLabel,     SLOT(4), "Terrain:"),
    Check(kOverflightCircularCheck,    CHECK(0, 2), &settings::MainPlasmaCircular, "Circular", kRepaint),
    Slider(kOverflightRedSlider,       234, &settings::MainPlasmaRed, kRepaint),
    Slider(kOverflightGreenSlider,     262, &settings::MainPlasmaGreen, kRepaint),
    Slider(kOverflightBlueSlider,      290, &settings::MainPlasmaBlue, kRepaint),
    Slider(kOverflightIntensitySlider, 318, &settings::MainPlasmaIntensity, kRepaint),
    // 1 "Altimeter"
    Colour(kAltimeterPanelColour,                  SLOT(0), &settings::MainAltimeterPanelColor, kRepaint),
    Label(kAltimeterPanelColourLabel,              SLOT(0), "Panel:"),
    Colour(kAltimeterHundredFeetColour,            SLOT(1), &settings::MainAltimeterHunColor, kRepaint),
    Label(kAltimeterHundredFeetColourLabel,        SLOT(1), "100 Feet:"),
    Colour(kAltimeterThousandFeetColour,           SLOT(2), &settings::MainAltimeterThouColor, kRepaint),
    Label(kAltimeterThousandFeetColourLabel,       SLOT(2), "1000 Feet:"),
    Colour(kAltimeterTenThousandFeetColour,        SLOT(3), &settings::MainAltimeterTenThouColor, kRepaint),
    Label(kAltimeterTenThousandFeetColourLabel,    SLOT(3), "10,000 Feet:"),
    Number(kAltimeterSize,                         SLOT(4), &settings::MainAltimeterSize, "64,256,128", kRepaint),
    Label(kAltimeterSizeLabel,                     SLOT(4), "Size:"),
    Number(kAltimeterFrames,                       SLOT(6), &settings::MainAltimeterFrames, "8,32760,128", kQuiet),
    Label(kAltimeterFramesLabel,                   SLOT(6), "Frames:"),
    Number(kAltimeterPad,                          SLOT(5), &settings::MainAltimeterSpacing, "1,256,16", kRepaint),
    Label(kAltimeterPadLabel,                      SLOT(5), "Pad:"),
    DataPoints(kAltimeterAltitudePoints,           222, settings::MainAltimeterDataPointList, AltimeterPointsProc, kRepaint),
    DataPointsLabel(kAltimeterAltitudePointsLabel, 222, "Altitude:"),
    Check(kAltimeterUsePaddingCheck,               CHECK(0, 0), &settings::MainAltimeterUsePadding, "Use padding", kRepaint),
    // 2 "Audio Spectrum"
    Colour(kSpectrumLowVolumeColour,        SLOT(0), &settings::MainSpectrumGreenColor, kRepaint),
    Label(kSpectrumLowVolumeColourLabel,    SLOT(0), "Low volume:"),
    Colour(kSpectrumMediumVolumeColour,     SLOT(1), &settings::MainSpectrumYellowColor, kRepaint),
    Label(kSpectrumMediumVolumeColourLabel, SLOT(1), "Medium volume:"),
    Colour(kSpectrumHighVolumeColour,       SLOT(2), &settings::MainSpectrumRedColor, kRepaint),
    Label(kSpectrumHighVolumeColourLabel,   SLOT(2), "High volume:"),
    Colour(kSpectrumBackgroundColour,       SLOT(3), &settings::MainSpectrumBlackColor, kRepaint),
    Label(kSpectrumBackgroundColourLabel,   SLOT(3), "Background:"),
    SoundFile(kSpectrumSound,               SLOT(5), settings::MainSpectrumSound, kRepaint),
    Label(kSpectrumSoundLabel,              SLOT(5), "Sound:"),
    Number(kSpectrumLedWidth,               SLOT(7), &settings::MainSpectrumLedWide, "2,256,16", kRepaint),
    Label(kSpectrumLedWidthLabel,           SLOT(7), "LED Width:"),
    Number(kSpectrumLedDepth,               SLOT(8), &settings::MainSpectrumLedDeep, "2,256,16", kRepaint),
    Label(kSpectrumLedDepthLabel,           SLOT(8), "LED Depth:"),
    Number(kSpectrumFrames,                 SLOT(9), &settings::MainSpectrumFrames, "2,32760,256", kQuiet),
    Label(kSpectrumFramesLabel,             SLOT(9), "Frames:"),
    Number(kSpectrumLeds,                   SLOT(10), &settings::MainSpectrumLEDs, "6,255,16", kRepaint),
    Label(kSpectrumLedsLabel,               SLOT(10), "LEDs:"),
    Choice(kSpectrumChannels,               SLOT(6), &settings::MainSpectrumChannels, "Stereo;Monoral;Left;Right", kRepaint),
    Label(kSpectrumChannelsLabel,           SLOT(6), "Channels:"),
    Check(kSpectrumDarkLedsCheck,           CHECK(0, 0), &settings::MainSpectrumShowDarkLED, "Dark LEDs", kRepaint),
    Check(kSpectrumRetroCheck,              CHECK(0, 1), &settings::MainSpectrumRetro, "Retro", kRepaint),
    Check(kSpectrumIncandescentCheck,       CHECK(0, 2), &settings::MainSpectrumIncandescent, "Incandescent", kRepaint),
    Check(kSpectrumEtchedCheck,             CHECK(1, 0), &settings::MainSpectrumEtched, "Etched", kRepaint),
    Check(kSpectrumNormalizeCheck,          CHECK(1, 1), &settings::MainSpectrumNormalize, "Normalize", kRepaint),
    Check(kSpectrumScaleCheck,              CHECK(1, 2), &settings::MainSpectrumScale, "Scale", kRepaint),
    Colour(kSpectrumTextColour,             SLOT(4), &settings::MainSpectrumTextColor, kRepaint),
    Label(kSpectrumTextColourLabel,         SLOT(4), "Text:"),
    Number(kSpectrumEtchSize,               SLOT(11), &settings::MainSpectrumEtchsize, "1,64,2", kRepaint),
    Label(kSpectrumEtchSizeLabel,           SLOT(11), "Etch size:"),
    Number(kSpectrumPadSize,                SLOT(12), &settings::MainSpectrumPadsize, "0,64,8", kRepaint),
    Label(kSpectrumPadSizeLabel,            SLOT(12), "Pad size:"),
    Check(kSpectrumLabelsCheck,             CHECK(2, 0), &settings::MainSpectrumLabels, "Labels", kRepaint),
    Check(kSpectrumMatchTimeCheck,          CHECK(2, 1), &settings::MainSpectrumMatchTime, "Match Time", kRepaint),
    // 3 "Analog VU Meter (rectangular)"
    SoundFile(kRectangularVuSound,             SLOT(1), settings::MainVUAnalogSquareSound, kRepaint),
    Label(kRectangularVuSoundLabel,            SLOT(1), "Sound:"),
    Number(kRectangularVuFrames,               SLOT(4), &settings::MainVUAnalogSquareFrames, "2,32760,256", kQuiet),
    Label(kRectangularVuFramesLabel,           SLOT(4), "Frames:"),
    Choice(kRectangularVuChannels,             SLOT(2), &settings::MainVUAnalogSquareChannels, "Stereo;Monoral;Left;Right", kRepaint),
    Label(kRectangularVuChannelsLabel,         SLOT(2), "Channels:"),
    Check(kRectangularVuNormalizeCheck,        CHECK(0, 0), &settings::MainVUAnalogSquareNormalize, "Normalize", kRepaint),
    Check(kRectangularVuMatchTimeCheck,        CHECK(0, 1), &settings::MainVUAnalogSquareMatchTime, "Match Time", kRepaint),
    Number(kRectangularVuSize,                 SLOT(3), &settings::MainVUAnalogSquareSize, "48,256,128", kRepaint),
    Label(kRectangularVuSizeLabel,             SLOT(3), "Size:"),
    Colour(kRectangularVuBackgroundColour,     SLOT(0), &settings::MainVUAnalogSquareBlackColor, kRepaint),
    Label(kRectangularVuBackgroundColourLabel, SLOT(0), "Background:"),
    Check(kRectangularVuFullScaleCheck,        CHECK(0, 2), &settings::MainVUAnalogSquareFullScale, "Full scale", kRepaint),
    Number(kRectangularVuPadding,              SLOT(5), &settings::MainVUAnalogSquarePadding, "2,128,10", kRepaint),
    Label(kRectangularVuPaddingLabel,          SLOT(5), "Padding:"),
    Check(kRectangularVuUsePaddingCheck,       CHECK(1, 0), &settings::MainVUAnalogSquareUsePadding, "Use padding", kRepaint),
    // 4 "Analog VU Meter (round)"
    SoundFile(kRoundVuSound,             SLOT(1), settings::MainVUAnalogRoundSound, kRepaint),
    Label(kRoundVuSoundLabel,            SLOT(1), "Sound:"),
    Number(kRoundVuFrames,               SLOT(4), &settings::MainVUAnalogRoundFrames, "2,32760,256", kQuiet),
    Label(kRoundVuFramesLabel,           SLOT(4), "Frames:"),
    Choice(kRoundVuChannels,             SLOT(2), &settings::MainVUAnalogRoundChannels, "Stereo;Monoral;Left;Right", kRepaint),
    Label(kRoundVuChannelsLabel,         SLOT(2), "Channels:"),
    Check(kRoundVuNormalizeCheck,        CHECK(0, 0), &settings::MainVUAnalogRoundNormalize, "Normalize", kRepaint),
    Check(kRoundVuMatchTimeCheck,        CHECK(0, 1), &settings::MainVUAnalogRoundMatchTime, "Match Time", kRepaint),
    Number(kRoundVuSize,                 SLOT(3), &settings::MainVUAnalogRoundSize, "48,256,128", kRepaint),
    Label(kRoundVuSizeLabel,             SLOT(3), "Size:"),
    Colour(kRoundVuBackgroundColour,     SLOT(0), &settings::MainVUAnalogRoundBlackColor, kRepaint),
    Label(kRoundVuBackgroundColourLabel, SLOT(0), "Background:"),
    Check(kRoundVuFullScaleCheck,        CHECK(0, 2), &settings::MainVUAnalogRoundFullScale, "Full scale", kRepaint),
    Number(kRoundVuPadding,              SLOT(5), &settings::MainVUAnalogRoundPadding, "2,128,10", kRepaint),
    Label(kRoundVuPaddingLabel,          SLOT(5), "Padding:"),
    Check(kRoundVuUsePaddingCheck,       CHECK(1, 0), &settings::MainVUAnalogRoundUsePadding, "Use padding", kRepaint),
    // 5 "Bar Graph"
    Colour(kBarGraphBorderColour,      SLOT(0), &settings::MainBarGraphBorderColor, kRepaint),
    Label(kBarGraphBorderColourLabel,  SLOT(0), "Border:"),
    Colour(kBarGraphLeftColour,        SLOT(1), &settings::MainBarGraphLeftColor, kRepaint),
    Label(kBarGraphLeftColourLabel,    SLOT(1), "Left:"),
    Colour(kBarGraphRightColour,       SLOT(2), &settings::MainBarGraphRightColor, kRepaint),
    Label(kBarGraphRightColourLabel,   SLOT(2), "Right:"),
    Colour(kBarGraphPaddingColour,     SLOT(3), &settings::MainBarGraphPadColor, kRepaint),
    Label(kBarGraphPaddingColourLabel, SLOT(3), "Padding:"),
    Colour(kBarGraphPanelColour,       SLOT(4), &settings::MainBarGraphPanelColor, kRepaint),
    Label(kBarGraphPanelColourLabel,   SLOT(4), "Panel:"),
    ImageFile(kBarGraphImageFile,      SLOT(5), settings::MainBarGraphImageFile, kRepaint),
    Label(kBarGraphImageFileLabel,     SLOT(5), "Image file:"),
    Number(kBarGraphWidth,             SLOT(6), &settings::MainBarGraphWidth, "16,512,128", kRepaint),
    Label(kBarGraphWidthLabel,         SLOT(6), "Width:"),
    Number(kBarGraphDepth,             SLOT(7), &settings::MainBarGraphDepth, "2,160,14", kRepaint),
    Label(kBarGraphDepthLabel,         SLOT(7), "Depth:"),
    Number(kBarGraphFrames,            SLOT(8), &settings::MainBarGraphFrames, "8,32760,128", kQuiet),
    Label(kBarGraphFramesLabel,        SLOT(8), "Frames:"),
    Number(kBarGraphPadding,           SLOT(10), &settings::MainBarGraphPadSize, "1,256,16", kRepaint),
    Label(kBarGraphPaddingLabel,       SLOT(10), "Padding:"),
    Number(kBarGraphRoundness,         SLOT(11), &settings::MainBarGraphRoundness, "1,100,50", kRepaint),
    Label(kBarGraphRoundnessLabel,     SLOT(11), "Roundness:"),
    Number(kBarGraphBorderSize,        SLOT(9), &settings::MainBarGraphBorderSize, "1,256,2", kRepaint),
    Label(kBarGraphBorderSizeLabel,    SLOT(9), "Border:"),
    WideChoice(kBarGraphType,          SLOT(12), &settings::MainBarGraphType, "Simple;Simple Fade;Simple 2D;Simple Fade 2D;Blocks;Blocks Fade;Blocks 2D;Blocks Fade 2D;Wave;Wave 2D;Spring;Spring 2D;Image;Image 2D", kRepaint),
    Label(kBarGraphTypeLabel,          SLOT(12), "Type:"),
    Check(kBarGraphUseBorderCheck,     CHECK(0, 0), &settings::MainBarGraphUseBorder, "Use border", kRepaint),
    Check(kBarGraphUsePaddingCheck,    CHECK(0, 1), &settings::MainBarGraphUsePadding, "Use padding", kRepaint),
    Check(kBarGraphRoundCornersCheck,  CHECK(0, 2), &settings::MainBarGraphRoundCorners, "Round corners", kRepaint),
    // 6 "Bubble Chamber"
    Colour(kBubbleChamberPanelColour,       SLOT(2), &settings::MainBubblePanelColor, kRepaint),
    Label(kBubbleChamberPanelColourLabel,   SLOT(2), "Panel:"),
    Colour(kBubbleChamberBubblesColour,     SLOT(1), &settings::MainBubbleWhiteColor, kRepaint),
    Label(kBubbleChamberBubblesColourLabel, SLOT(1), "Bubbles:"),
    Colour(kBubbleChamberGlassColour,       SLOT(0), &settings::MainBubbleBlueColor, kRepaint),
    Label(kBubbleChamberGlassColourLabel,   SLOT(0), "Glass:"),
    Number(kBubbleChamberWidth,             SLOT(3), &settings::MainBubbleWide, "40,400,80", kRepaint),
    Label(kBubbleChamberWidthLabel,         SLOT(3), "Width:"),
    Number(kBubbleChamberDepth,             SLOT(4), &settings::MainBubbleDeep, "40,400,280", kRepaint),
    Label(kBubbleChamberDepthLabel,         SLOT(4), "Depth:"),
    Number(kBubbleChamberFrames,            SLOT(5), &settings::MainBubbleFrames, "64,32760,128", kRepaint),
    Label(kBubbleChamberFramesLabel,        SLOT(5), "Frames:"),
    Number(kBubbleChamberDensity,           SLOT(8), &settings::MainBubbleDensity, "8,256,32", kRepaint),
    Label(kBubbleChamberDensityLabel,       SLOT(8), "Density:"),
    Number(kBubbleChamberSize,              SLOT(7), &settings::MainBubbleSize, "10,64,18", kRepaint),
    Label(kBubbleChamberSizeLabel,          SLOT(7), "Size:"),
    Number(kBubbleChamberDrift,             SLOT(6), &settings::MainBubbleDrift, "0,99,25", kRepaint),
    Label(kBubbleChamberDriftLabel,         SLOT(6), "Drift:"),
    Number(kBubbleChamberRandomSeed,        SLOT(9), &settings::MainBubbleSeed, "1000,32760,10632", kRepaint),
    Label(kBubbleChamberRandomSeedLabel,    SLOT(9), "Random seed:"),
    Number(kBubbleChamberBevelDepth,        SLOT(10), &settings::MainBubbleBevelFactor, "1,255,255", kRepaint),
    Label(kBubbleChamberBevelDepthLabel,    SLOT(10), "Bevel depth:"),
    Check(kBubbleChamberBevelCheck,         CHECK(0, 0), &settings::MainBubbleUseBevel, "Bevel", kRepaint),
    Check(kBubbleChamberRoundCornersCheck,  CHECK(0, 1), &settings::MainBubbleUseRoundCorners, "Round corners", kRepaint),
    // 7 "Countdown"
    Colour(kCountdownDigitsColour,         SLOT(0), &settings::MainCountdownRedColor, kRepaint),
    Label(kCountdownDigitsColourLabel,     SLOT(0), "Digits:"),
    Colour(kCountdownBackgroundColour,     SLOT(1), &settings::MainCountdownBlackColor, kRepaint),
    Label(kCountdownBackgroundColourLabel, SLOT(1), "Background:"),
    Number(kCountdownHours,                SLOT(3), &settings::MainCountdownHours, "0,99,0", kRepaint),
    Label(kCountdownHoursLabel,            SLOT(3), "Hours:"),
    Number(kCountdownMinutes,              SLOT(4), &settings::MainCountdownMinutes, "0,59,0", kRepaint),
    Label(kCountdownMinutesLabel,          SLOT(4), "Minutes:"),
    Number(kCountdownSeconds,              SLOT(5), &settings::MainCountdownSeconds, "0,59,30", kRepaint),
    Label(kCountdownSecondsLabel,          SLOT(5), "Seconds:"),
    Number(kCountdownSize,                 SLOT(6), &settings::MainCountdownSize, "10,128,24", kRepaint),
    Label(kCountdownSizeLabel,             SLOT(6), "Size:"),
    Check(kCountdownIncludeTenthsCheck,    CHECK(0, 0), &settings::MainCountdownUseHund, "Include tenths", kRepaint),
    Check(kCountdownUsePaddingCheck,       CHECK(0, 1), &settings::MainCountdownUsePadding, "Use padding", kRepaint),
    Number(kCountdownPadding,              SLOT(7), &settings::MainCountdownPadding, "0,256,16", kRepaint),
    Label(kCountdownPaddingLabel,          SLOT(7), "Padding:"),
    Check(kCountdownUseBezelCheck,         CHECK(0, 2), &settings::MainCountdownUseBezel, "Use bezel", kRepaint),
    Number(kCountdownBezelSize,            SLOT(8), &settings::MainCountdownBezelSize, "4,256,16", kRepaint),
    Label(kCountdownBezelSizeLabel,        SLOT(8), "Bezel size:"),
    Colour(kCountdownBezelColour,          SLOT(2), &settings::MainCountdownBezelColor, kRepaint),
    Label(kCountdownBezelColourLabel,      SLOT(2), "Bezel:"),
    // 8 "Digital VU Meter (horizontal)"
    Colour(kHorizontalVuLowVolumeColour,        SLOT(0), &settings::MainVUDigHorzGreenColor, kRepaint),
    Label(kHorizontalVuLowVolumeColourLabel,    SLOT(0), "Low volume:"),
    Colour(kHorizontalVuMediumVolumeColour,     SLOT(1), &settings::MainVUDigHorzYellowColor, kRepaint),
    Label(kHorizontalVuMediumVolumeColourLabel, SLOT(1), "Medium volume:"),
    Colour(kHorizontalVuHighVolumeColour,       SLOT(2), &settings::MainVUDigHorzRedColor, kRepaint),
    Label(kHorizontalVuHighVolumeColourLabel,   SLOT(2), "High volume:"),
    Colour(kHorizontalVuBackgroundColour,       SLOT(3), &settings::MainVUDigHorzBlackColor, kRepaint),
    Label(kHorizontalVuBackgroundColourLabel,   SLOT(3), "Background:"),
    SoundFile(kHorizontalVuSound,               SLOT(5), settings::MainVUDigHorzSound, kRepaint),
    Label(kHorizontalVuSoundLabel,              SLOT(5), "Sound:"),
    Number(kHorizontalVuLedWidth,               SLOT(7), &settings::MainVUDigHorzLedWide, "2,256,16", kRepaint),
    Label(kHorizontalVuLedWidthLabel,           SLOT(7), "LED Width:"),
    Number(kHorizontalVuLedDepth,               SLOT(8), &settings::MainVUDigHorzLedDeep, "2,256,16", kRepaint),
    Label(kHorizontalVuLedDepthLabel,           SLOT(8), "LED Depth:"),
    Number(kHorizontalVuFrames,                 SLOT(9), &settings::MainVUDigHorzFrames, "2,32760,256", kQuiet),
    Label(kHorizontalVuFramesLabel,             SLOT(9), "Frames:"),
    Number(kHorizontalVuLeds,                   SLOT(10), &settings::MainVUDigHorzLEDs, "6,255,16", kRepaint),
    Label(kHorizontalVuLedsLabel,               SLOT(10), "LEDs:"),
    Choice(kHorizontalVuChannels,               SLOT(6), &settings::MainVUDigHorzChannels, "Stereo;Monoral;Left;Right", kRepaint),
    Label(kHorizontalVuChannelsLabel,           SLOT(6), "Channels:"),
    Check(kHorizontalVuDarkLedsCheck,           CHECK(0, 0), &settings::MainVUDigHorzShowDarkLED, "Dark LEDs", kRepaint),
    Check(kHorizontalVuRetroCheck,              CHECK(0, 1), &settings::MainVUDigHorzRetro, "Retro", kRepaint),
    Check(kHorizontalVuIncandescentCheck,       CHECK(0, 2), &settings::MainVUDigHorzIncandescent, "Incandescent", kRepaint),
    Check(kHorizontalVuEtchedCheck,             CHECK(1, 0), &settings::MainVUDigHorzEtched, "Etched", kRepaint),
    Check(kHorizontalVuNormalizeCheck,          CHECK(1, 1), &settings::MainVUDigHorzNormalize, "Normalize", kRepaint),
    Check(kHorizontalVuScaleCheck,              CHECK(1, 2), &settings::MainVUDigHorzScale, "Scale", kRepaint),
    Colour(kHorizontalVuTextColour,             SLOT(4), &settings::MainVUDigHorzTextColor, kRepaint),
    Label(kHorizontalVuTextColourLabel,         SLOT(4), "Text:"),
    Number(kHorizontalVuEtchSize,               SLOT(11), &settings::MainVUDigHorzEtchsize, "1,64,2", kRepaint),
    Label(kHorizontalVuEtchSizeLabel,           SLOT(11), "Etch size:"),
    Number(kHorizontalVuPadSize,                SLOT(12), &settings::MainVUDigHorzPadsize, "0,64,8", kRepaint),
    Label(kHorizontalVuPadSizeLabel,            SLOT(12), "Pad size:"),
    Check(kHorizontalVuLabelsCheck,             CHECK(2, 0), &settings::MainVUDigHorzLabels, "Labels", kRepaint),
    Check(kHorizontalVuMatchTimeCheck,          CHECK(2, 1), &settings::MainVUDigHorzMatchTime, "Match Time", kRepaint),
    // 9 "Digital VU Meter (vertical)"
    Colour(kVerticalVuLowVolumeColour,        SLOT(0), &settings::MainVUDigVertGreenColor, kRepaint),
    Label(kVerticalVuLowVolumeColourLabel,    SLOT(0), "Low volume:"),
    Colour(kVerticalVuMediumVolumeColour,     SLOT(1), &settings::MainVUDigVertYellowColor, kRepaint),
    Label(kVerticalVuMediumVolumeColourLabel, SLOT(1), "Medium volume:"),
    Colour(kVerticalVuHighVolumeColour,       SLOT(2), &settings::MainVUDigVertRedColor, kRepaint),
    Label(kVerticalVuHighVolumeColourLabel,   SLOT(2), "High volume:"),
    Colour(kVerticalVuBackgroundColour,       SLOT(3), &settings::MainVUDigVertBlackColor, kRepaint),
    Label(kVerticalVuBackgroundColourLabel,   SLOT(3), "Background:"),
    SoundFile(kVerticalVuSound,               SLOT(5), settings::MainVUDigVertSound, kRepaint),
    Label(kVerticalVuSoundLabel,              SLOT(5), "Sound:"),
    Number(kVerticalVuLedWidth,               SLOT(7), &settings::MainVUDigVertLedWide, "2,256,16", kRepaint),
    Label(kVerticalVuLedWidthLabel,           SLOT(7), "LED Width:"),
    Number(kVerticalVuLedDepth,               SLOT(8), &settings::MainVUDigVertLedDeep, "2,256,16", kRepaint),
    Label(kVerticalVuLedDepthLabel,           SLOT(8), "LED Depth:"),
    Number(kVerticalVuFrames,                 SLOT(9), &settings::MainVUDigVertFrames, "2,32760,256", kQuiet),
    Label(kVerticalVuFramesLabel,             SLOT(9), "Frames:"),
    Number(kVerticalVuLeds,                   SLOT(10), &settings::MainVUDigVertLEDs, "6,255,16", kRepaint),
    Label(kVerticalVuLedsLabel,               SLOT(10), "LEDs:"),
    Choice(kVerticalVuChannels,               SLOT(6), &settings::MainVUDigVertChannels, "Stereo;Monoral;Left;Right", kRepaint),
    Label(kVerticalVuChannelsLabel,           SLOT(6), "Channels:"),
    Check(kVerticalVuDarkLedsCheck,           CHECK(0, 0), &settings::MainVUDigVertShowDarkLED, "Dark LEDs", kRepaint),
    Check(kVerticalVuRetroCheck,              CHECK(0, 1), &settings::MainVUDigVertRetro, "Retro", kRepaint),
    Check(kVerticalVuIncandescentCheck,       CHECK(0, 2), &settings::MainVUDigVertIncandescent, "Incandescent", kRepaint),
    Check(kVerticalVuEtchedCheck,             CHECK(1, 0), &settings::MainVUDigVertEtched, "Etched", kRepaint),
    Check(kVerticalVuNormalizeCheck,          CHECK(1, 1), &settings::MainVUDigVertNormalize, "Normalize", kRepaint),
    Check(kVerticalVuScaleCheck,              CHECK(1, 2), &settings::MainVUDigVertScale, "Scale", kRepaint),
    Colour(kVerticalVuTextColour,             SLOT(4), &settings::MainVUDigVertTextColor, kRepaint),
    Label(kVerticalVuTextColourLabel,         SLOT(4), "Text:"),
    Number(kVerticalVuEtchSize,               SLOT(11), &settings::MainVUDigVertEtchsize, "1,64,2", kRepaint),
    Label(kVerticalVuEtchSizeLabel,           SLOT(11), "Etch size:"),
    Number(kVerticalVuPadSize,                SLOT(12), &settings::MainVUDigVertPadsize, "0,64,8", kRepaint),
    Label(kVerticalVuPadSizeLabel,            SLOT(12), "Pad size:"),
    Check(kVerticalVuLabelsCheck,             CHECK(2, 0), &settings::MainVUDigVertLabels, "Labels", kRepaint),
    Check(kVerticalVuMatchTimeCheck,          CHECK(2, 1), &settings::MainVUDigVertMatchTime, "Match Time", kRepaint),
    // 10 "Extraterrestrial Data Pad"
    Colour(kDataPadPageColour,        SLOT(0), &settings::MainDatapadBackColor, kRepaint),
    Label(kDataPadPageColourLabel,    SLOT(0), "Page:"),
    Colour(kDataPadCaseColour,        SLOT(1), &settings::MainDatapadBezelColor, kRepaint),
    Label(kDataPadCaseColourLabel,    SLOT(1), "Case:"),
    Colour(kDataPadCounterColour,     SLOT(2), &settings::MainDatapadCounterColor, kRepaint),
    Label(kDataPadCounterColourLabel, SLOT(2), "Counter:"),
    Colour(kDataPadStatusColour,      SLOT(3), &settings::MainDatapadStatusColor, kRepaint),
    Label(kDataPadStatusColourLabel,  SLOT(3), "Status:"),
    Colour(kDataPadTextColour,        SLOT(4), &settings::MainDatapadTextColor, kRepaint),
    Label(kDataPadTextColourLabel,    SLOT(4), "Text:"),
    TextFile(kDataPadTextFile,         SLOT(5), settings::MainDatapadTextFile, kRepaint),
    Label(kDataPadTextFileLabel,      SLOT(5), "Text file:"),
    Number(kDataPadSize,              SLOT(6), &settings::MainDatapadSize, "64,256,128", kRepaint),
    Label(kDataPadSizeLabel,          SLOT(6), "Size:"),
    Number(kDataPadShadowDensity,     SLOT(7), &settings::MainDatapadShadowDensity, "20,80,25", kRepaint),
    Label(kDataPadShadowDensityLabel, SLOT(7), "Shadow density:"),
    Number(kDataPadShadowOffset,      SLOT(8), &settings::MainDatapadShadowOffset, "10,30,28", kRepaint),
    Label(kDataPadShadowOffsetLabel,  SLOT(8), "Shadow offset:"),
    Check(kDataPadShadowCheck,        CHECK(0, 0), &settings::MainDatapadUseShadow, "Shadow", kRepaint),
    Check(kDataPadStatusCheck,        CHECK(0, 1), &settings::MainDatapadUseStatus, "Status", kRepaint),
    Check(kDataPadSimpleCaseCheck,    CHECK(0, 2), &settings::MainDatapadSimple, "Simple case", kRepaint),
    // 11 "Jacob's Ladder"
    Colour(kLadderBackgroundColour,     SLOT(0), &settings::MainLadderBlueColor, kRepaint),
    Label(kLadderBackgroundColourLabel, SLOT(0), "Background:"),
    Colour(kLadderArcColour,            SLOT(1), &settings::MainLadderWhiteColor, kRepaint),
    Label(kLadderArcColourLabel,        SLOT(1), "Arc:"),
    Colour(kLadderBaseColour,           SLOT(2), &settings::MainLadderBaseColor, kRepaint),
    Label(kLadderBaseColourLabel,       SLOT(2), "Base:"),
    Colour(kLadderElectrodesColour,     SLOT(3), &settings::MainLadderElectrodeColor, kRepaint),
    Label(kLadderElectrodesColourLabel, SLOT(3), "Electrodes:"),
    Number(kLadderSize,                 SLOT(4), &settings::MainLadderSize, "64,256,128", kRepaint),
    Label(kLadderSizeLabel,             SLOT(4), "Size:"),
    Number(kLadderFrames,               SLOT(5), &settings::MainLadderFrames, "8,32760,128", kQuiet),
    Label(kLadderFramesLabel,           SLOT(5), "Frames:"),
    Number(kLadderDisturbance,          SLOT(6), &settings::MainLadderDisturbance, "0,40,16", kQuiet),
    Label(kLadderDisturbanceLabel,      SLOT(6), "Disturbance:"),
    Number(kLadderEnergy,               SLOT(7), &settings::MainLadderEnergy, "1,18,8", kRepaint),
    Label(kLadderEnergyLabel,           SLOT(7), "Energy:"),
    Number(kLadderComplexity,           SLOT(8), &settings::MainLadderComplexity, "1,10,4", kRepaint),
    Label(kLadderComplexityLabel,       SLOT(8), "Complexity:"),
    Number(kLadderRandomSeed,           SLOT(9), &settings::MainLadderSeed, "1000,32760,10632", kRepaint),
    Label(kLadderRandomSeedLabel,       SLOT(9), "Random seed:"),
    // 12 "Lissajous Figure"
    Colour(kLissajousTraceColour,          SLOT(0), &settings::MainLissajousGreenColor, kRepaint),
    Label(kLissajousTraceColourLabel,      SLOT(0), "Trace:"),
    Colour(kLissajousBackgroundColour,     SLOT(1), &settings::MainLissajousBlackColor, kRepaint),
    Label(kLissajousBackgroundColourLabel, SLOT(1), "Background:"),
    Colour(kLissajousScaleColour,          SLOT(2), &settings::MainLissajousScaleColor, kRepaint),
    Label(kLissajousScaleColourLabel,      SLOT(2), "Scale:"),
    Number(kLissajousSize,                 SLOT(6), &settings::MainLissajousSize, "64,256,128", kRepaint),
    Label(kLissajousSizeLabel,             SLOT(6), "Size:"),
    Number(kLissajousTraceSize,            SLOT(8), &settings::MainLissajousTraceSize, "1,16,2", kRepaint),
    Label(kLissajousTraceSizeLabel,        SLOT(8), "Trace size:"),
    Number(kLissajousGlow,                 SLOT(9), &settings::MainLissajousGlow, "0,64,16", kRepaint),
    Label(kLissajousGlowLabel,             SLOT(9), "Glow:"),
    Number(kLissajousHorizontal,           SLOT(10), &settings::MainLissajousHorz, "1,32760,2", kRepaint),
    Label(kLissajousHorizontalLabel,       SLOT(10), "Horizontal:"),
    Number(kLissajousVertical,             SLOT(11), &settings::MainLissajousVert, "1,32760,2", kRepaint),
    Label(kLissajousVerticalLabel,         SLOT(11), "Vertical:"),
    Choice(kLissajousIncrement,            SLOT(5), &settings::MainLissajousIncrement, "-60;-45;-40;-30;-24;-20;-15;-12;-10;-9;-8;-6;-5;-4;-3;-2;-1;1;2;3;4;5;6;8;9;10;12;15;20;24;30;40;45;60", kQuiet),
    Label(kLissajousIncrementLabel,        SLOT(5), "Increment:"),
    Number(kLissajousPad,                  SLOT(12), &settings::MainLissajousPadsize, "1,256,16", kRepaint),
    Label(kLissajousPadLabel,              SLOT(12), "Pad:"),
    Check(kLissajousUseScaleCheck,         CHECK(0, 0), &settings::MainLissajousUseScale, "Use scale", kRepaint),
    Check(kLissajousVaryYPhaseCheck,       CHECK(0, 1), &settings::MainLissajousPhaseY, "Vary Y phase", kQuiet),
    Colour(kLissajousPanelColour,          SLOT(3), &settings::MainLissajousPanelColor, kRepaint),
    Label(kLissajousPanelColourLabel,      SLOT(3), "Panel:"),
    Colour(kLissajousBezelColour,          SLOT(4), &settings::MainLissajousBezelColor, kRepaint),
    Label(kLissajousBezelColourLabel,      SLOT(4), "Bezel:"),
    Number(kLissajousBezelSize,            SLOT(7), &settings::MainLissajousBezelSize, "16,32,10", kRepaint),
    Label(kLissajousBezelSizeLabel,        SLOT(7), "Bezel size:"),
    Check(kLissajousUseBezelCheck,         CHECK(0, 2), &settings::MainLissajousUseBezel, "Use bezel", kRepaint),
    // 13 "Magic Eye"
    Colour(kMagicEyeGlowColour,           SLOT(0), &settings::MainMagicEyeGreenColor, kRepaint),
    Label(kMagicEyeGlowColourLabel,       SLOT(0), "Glow:"),
    Colour(kMagicEyeBackgroundColour,     SLOT(1), &settings::MainMagicEyeBlackColor, kRepaint),
    Label(kMagicEyeBackgroundColourLabel, SLOT(1), "Background:"),
    Number(kMagicEyeSize,                 SLOT(4), &settings::MainMagicEyeSize, "64,144,128", kRepaint),
    Label(kMagicEyeSizeLabel,             SLOT(4), "Size:"),
    SoundFile(kMagicEyeSound,             SLOT(2), settings::MainMagicEyeSound, kRepaint),
    Label(kMagicEyeSoundLabel,            SLOT(2), "Sound:"),
    Check(kMagicEyeMatchTimeCheck,        CHECK(0, 1), &settings::MainMagicEyeMatchTime, "Match Time", kRepaint),
    Check(kMagicEyeNormalizeCheck,        CHECK(0, 0), &settings::MainMagicEyeNormalize, "Normalize", kRepaint),
    Number(kMagicEyeFrames,               SLOT(5), &settings::MainMagicEyeFrames, "2,32760,256", kQuiet),
    Label(kMagicEyeFramesLabel,           SLOT(5), "Frames:"),
    Choice(kMagicEyeChannels,             SLOT(3), &settings::MainMagicEyeChannels, "Stereo;Monoral;Left;Right", kRepaint),
    Label(kMagicEyeChannelsLabel,         SLOT(3), "Channels:"),
    Number(kMagicEyePadding,              SLOT(6), &settings::MainMagicEyePadding, "0,256,16", kRepaint),
    Label(kMagicEyePaddingLabel,          SLOT(6), "Padding:"),
    Check(kMagicEyeUsePaddingCheck,       CHECK(0, 2), &settings::MainMagicEyeUsePadding, "Use padding", kRepaint),
    // 14 "Plasma Arc"
    Colour(kPlasmaArcBackgroundColour,     SLOT(0), &settings::MainArclightBlueColor, kRepaint),
    Label(kPlasmaArcBackgroundColourLabel, SLOT(0), "Background:"),
    Colour(kPlasmaArcArcColour,            SLOT(1), &settings::MainArclightWhiteColor, kRepaint),
    Label(kPlasmaArcArcColourLabel,        SLOT(1), "Arc:"),
    Colour(kPlasmaArcPanelColour,          SLOT(2), &settings::MainArclightPanelColor, kRepaint),
    Label(kPlasmaArcPanelColourLabel,      SLOT(2), "Panel:"),
    Colour(kPlasmaArcGlareColour,          SLOT(3), &settings::MainArclightGlareColor, kRepaint),
    Label(kPlasmaArcGlareColourLabel,      SLOT(3), "Glare:"),
    Colour(kPlasmaArcElectrodesColour,     SLOT(4), &settings::MainArclightElectrodeColor, kRepaint),
    Label(kPlasmaArcElectrodesColourLabel, SLOT(4), "Electrodes:"),
    Colour(kPlasmaArcTubeColour,           SLOT(5), &settings::MainArclightTubeColor, kRepaint),
    Label(kPlasmaArcTubeColourLabel,       SLOT(5), "Tube:"),
    Colour(kPlasmaArcCapsColour,           SLOT(6), &settings::MainArclightCapColor, kRepaint),
    Label(kPlasmaArcCapsColourLabel,       SLOT(6), "Caps:"),
    Number(kPlasmaArcSize,                 SLOT(7), &settings::MainArclightSize, "64,256,128", kRepaint),
    Label(kPlasmaArcSizeLabel,             SLOT(7), "Size:"),
    Number(kPlasmaArcFrames,               SLOT(8), &settings::MainArclightFrames, "8,32760,128", kQuiet),
    Label(kPlasmaArcFramesLabel,           SLOT(8), "Frames:"),
    Number(kPlasmaArcDisturbance,          SLOT(9), &settings::MainArclightDisturbance, "0,40,16", kQuiet),
    Label(kPlasmaArcDisturbanceLabel,      SLOT(9), "Disturbance:"),
    Number(kPlasmaArcEnergy,               SLOT(10), &settings::MainArclightEnergy, "1,18,8", kRepaint),
    Label(kPlasmaArcEnergyLabel,           SLOT(10), "Energy:"),
    Number(kPlasmaArcComplexity,           SLOT(11), &settings::MainArclightComplexity, "1,10,4", kRepaint),
    Label(kPlasmaArcComplexityLabel,       SLOT(11), "Complexity:"),
    Number(kPlasmaArcRandomSeed,           SLOT(12), &settings::MainArclightSeed, "1000,32760,10632", kRepaint),
    Label(kPlasmaArcRandomSeedLabel,       SLOT(12), "Random seed:"),
    Check(kPlasmaArcShowTubeCheck,         CHECK(0, 0), &settings::MainArclightShowTube, "Show tube", kRepaint),
    Check(kPlasmaArcAfterimageCheck,       CHECK(0, 1), &settings::MainArclightAfterImage, "Afterimage", kRepaint),
    // 15 "Radar"
    Colour(kRadarPanelColour,       SLOT(3), &settings::MainRadarPanelColor, kRepaint),
    Label(kRadarPanelColourLabel,   SLOT(3), "Panel:"),
    Colour(kRadarScaleColour,       SLOT(2), &settings::MainRadarWhiteColor, kRepaint),
    Label(kRadarScaleColourLabel,   SLOT(2), "Scale:"),
    Colour(kRadarTraceColour,       SLOT(0), &settings::MainRadarGreenColor, kRepaint),
    Label(kRadarTraceColourLabel,   SLOT(0), "Trace:"),
    Colour(kRadarMarkersColour,     SLOT(4), &settings::MainRadarMarkerColor, kRepaint),
    Label(kRadarMarkersColourLabel, SLOT(4), "Markers:"),
    Colour(kRadarScreenColour,      SLOT(1), &settings::MainRadarBlackColor, kRepaint),
    Label(kRadarScreenColourLabel,  SLOT(1), "Screen:"),
    Number(kRadarSize,              SLOT(6), &settings::MainRadarSize, "48,256,128", kRepaint),
    Label(kRadarSizeLabel,          SLOT(6), "Size:"),
    Number(kRadarPadding,           SLOT(7), &settings::MainRadarPadding, "2,128,10", kRepaint),
    Label(kRadarPaddingLabel,       SLOT(7), "Padding:"),
    Choice(kRadarIncrement,         SLOT(5), &settings::MainRadarIncrement, "-60;-45;-40;-30;-24;-20;-15;-12;-10;-9;-8;-6;-5;-4;-3;-2;-1;1;2;3;4;5;6;8;9;10;12;15;20;24;30;40;45;60", kRepaint),
    Label(kRadarIncrementLabel,     SLOT(5), "Increment:"),
    Number(kRadarTraceAngle,        SLOT(8), &settings::MainRadarAngle, "30,180,90", kRepaint),
    Label(kRadarTraceAngleLabel,    SLOT(8), "Trace angle:"),
    MarkerList(kRadarMarkerList,    SLOT(9), "AMC981,48,48;AZA010,217,88;BOA210,97,88;MAX004,135,78;STI761,210,45;XAO889,280,64;XJS912,330,80,220,52", kRepaint),
    Label(kRadarMarkerListLabel,    SLOT(9), "Markers:"),
    Check(kRadarShowMarkersCheck,   CHECK(0, 0), &settings::MainRadarShowMarkers, "Show markers", kRepaint),
    Check(kRadarPingMarkersCheck,   CHECK(0, 1), &settings::MainRadarPingMarkers, "Ping markers", kRepaint),
    // 16 "Tachometer"
    Number(kTachometerFrames,                  SLOT(2), &settings::MainTachFrames, "2,32760,256", kQuiet),
    Label(kTachometerFramesLabel,              SLOT(2), "Frames:"),
    Number(kTachometerSize,                    SLOT(1), &settings::MainTachSize, "48,256,128", kRepaint),
    Label(kTachometerSizeLabel,                SLOT(1), "Size:"),
    Colour(kTachometerPanelColour,             SLOT(0), &settings::MainTachBlackColor, kRepaint),
    Label(kTachometerPanelColourLabel,         SLOT(0), "Panel:"),
    Number(kTachometerPadding,                 SLOT(3), &settings::MainTachPadding, "2,128,10", kRepaint),
    Label(kTachometerPaddingLabel,             SLOT(3), "Padding:"),
    DataPoints(kTachometerRpmPoints,           138, settings::MainTachDataPointList, TachometerPointsProc, kRepaint),
    DataPointsLabel(kTachometerRpmPointsLabel, 138, "RPM:"),
    // 17 "Sound Map"
    Colour(kSoundMapTraceColour,          SLOT(0), &settings::MainSonicGreenColor, kRepaint),
    Label(kSoundMapTraceColourLabel,      SLOT(0), "Trace:"),
    Colour(kSoundMapBackgroundColour,     SLOT(1), &settings::MainSonicBlackColor, kRepaint),
    Label(kSoundMapBackgroundColourLabel, SLOT(1), "Background:"),
    Colour(kSoundMapScaleColour,          SLOT(2), &settings::MainSonicScaleColor, kRepaint),
    Label(kSoundMapScaleColourLabel,      SLOT(2), "Scale:"),
    Number(kSoundMapDepth,                SLOT(8), &settings::MainSonicSize, "64,256,128", kRepaint),
    Label(kSoundMapDepthLabel,            SLOT(8), "Depth:"),
    Number(kSoundMapWidth,                SLOT(7), &settings::MainSonicWidth, "64,512,256", kRepaint),
    Label(kSoundMapWidthLabel,            SLOT(7), "Width:"),
    Number(kSoundMapFrames,               SLOT(10), &settings::MainSonicFrames, "64,32760,128", kQuiet),
    Label(kSoundMapFramesLabel,           SLOT(10), "Frames:"),
    Number(kSoundMapGlow,                 SLOT(11), &settings::MainSonicGlow, "0,64,16", kRepaint),
    Label(kSoundMapGlowLabel,             SLOT(11), "Glow:"),
    SoundFile(kSoundMapSound,             SLOT(5), settings::MainSonicSound, kRepaint),
    Label(kSoundMapSoundLabel,            SLOT(5), "Sound:"),
    Choice(kSoundMapChannels,             SLOT(6), &settings::MainSonicChannels, "Stereo;Monoral;Left;Right", kRepaint),
    Label(kSoundMapChannelsLabel,         SLOT(6), "Channels:"),
    Number(kSoundMapPad,                  SLOT(12), &settings::MainSonicPadsize, "1,256,16", kRepaint),
    Label(kSoundMapPadLabel,              SLOT(12), "Pad:"),
    Check(kSoundMapUseScaleCheck,         CHECK(0, 0), &settings::MainSonicUseScale, "Use scale", kRepaint),
    Colour(kSoundMapPanelColour,          SLOT(3), &settings::MainSonicPanelColor, kRepaint),
    Label(kSoundMapPanelColourLabel,      SLOT(3), "Panel:"),
    Colour(kSoundMapBezelColour,          SLOT(4), &settings::MainSonicBezelColor, kRepaint),
    Label(kSoundMapBezelColourLabel,      SLOT(4), "Bezel:"),
    Number(kSoundMapBezelSize,            SLOT(9), &settings::MainSonicBezelSize, "16,32,10", kRepaint),
    Label(kSoundMapBezelSizeLabel,        SLOT(9), "Bezel size:"),
    Check(kSoundMapUseBezelCheck,         CHECK(0, 1), &settings::MainSonicUseBezel, "Use bezel", kRepaint),
    Check(kSoundMapNormalizeCheck,        CHECK(0, 2), &settings::MainSonicNormalize, "Normalize", kRepaint),
    Check(kSoundMapMatchTimeCheck,        CHECK(1, 0), &settings::MainSonicMatchTime, "Match Time", kRepaint),
    // 18 "Sound Scan"
    Colour(kSoundScanTraceColour,          SLOT(0), &settings::MainVoiceGreenColor, kRepaint),
    Label(kSoundScanTraceColourLabel,      SLOT(0), "Trace:"),
    Colour(kSoundScanBackgroundColour,     SLOT(1), &settings::MainVoiceBlackColor, kRepaint),
    Label(kSoundScanBackgroundColourLabel, SLOT(1), "Background:"),
    Colour(kSoundScanScaleColour,          SLOT(2), &settings::MainVoiceScaleColor, kRepaint),
    Label(kSoundScanScaleColourLabel,      SLOT(2), "Scale:"),
    Number(kSoundScanDepth,                SLOT(8), &settings::MainVoiceSize, "64,256,128", kRepaint),
    Label(kSoundScanDepthLabel,            SLOT(8), "Depth:"),
    Number(kSoundScanWidth,                SLOT(7), &settings::MainVoiceWidth, "64,512,256", kRepaint),
    Label(kSoundScanWidthLabel,            SLOT(7), "Width:"),
    Number(kSoundScanGlow,                 SLOT(10), &settings::MainVoiceGlow, "0,64,16", kRepaint),
    Label(kSoundScanGlowLabel,             SLOT(10), "Glow:"),
    SoundFile(kSoundScanSound,             SLOT(5), settings::MainVoiceSound, kRepaint),
    Label(kSoundScanSoundLabel,            SLOT(5), "Sound:"),
    Choice(kSoundScanChannels,             SLOT(6), &settings::MainVoiceChannels, "Stereo;Monoral;Left;Right", kRepaint),
    Label(kSoundScanChannelsLabel,         SLOT(6), "Channels:"),
    Number(kSoundScanPad,                  SLOT(12), &settings::MainVoicePadsize, "1,256,16", kRepaint),
    Label(kSoundScanPadLabel,              SLOT(12), "Pad:"),
    Number(kSoundScanStepSize,             SLOT(13), &settings::MainVoiceStepSize, "1,32,2", kRepaint),
    Label(kSoundScanStepSizeLabel,         SLOT(13), "Step size:"),
    Number(kSoundScanPause,                SLOT(11), &settings::MainVoicePause, "0,32760,100", kQuiet),
    Label(kSoundScanPauseLabel,            SLOT(11), "Pause:"),
    Check(kSoundScanUseScaleCheck,         CHECK(0, 0), &settings::MainVoiceUseScale, "Use scale", kRepaint),
    Colour(kSoundScanPanelColour,          SLOT(3), &settings::MainVoicePanelColor, kRepaint),
    Label(kSoundScanPanelColourLabel,      SLOT(3), "Panel:"),
    Colour(kSoundScanBezelColour,          SLOT(4), &settings::MainVoiceBezelColor, kRepaint),
    Label(kSoundScanBezelColourLabel,      SLOT(4), "Bezel:"),
    Number(kSoundScanBezelSize,            SLOT(9), &settings::MainVoiceBezelSize, "16,32,10", kRepaint),
    Label(kSoundScanBezelSizeLabel,        SLOT(9), "Bezel size:"),
    Check(kSoundScanUseBezelCheck,         CHECK(0, 1), &settings::MainVoiceUseBezel, "Use bezel", kRepaint),
    Check(kSoundScanNormalizeCheck,        CHECK(0, 2), &settings::MainVoiceNormalize, "Normalize", kRepaint),
    Check(kSoundScanFadeCheck,             CHECK(1, 0), &settings::MainVoiceFade, "Fade", kRepaint),
    // 19 "Stopwatch"
    Colour(kStopwatchBackgroundColour,     SLOT(0), &settings::MainStopwatchBackColor, kRepaint),
    Label(kStopwatchBackgroundColourLabel, SLOT(0), "Background:"),
    Colour(kStopwatchLargeHandColour,      SLOT(2), &settings::MainStopwatchLargeHandColor, kRepaint),
    Label(kStopwatchLargeHandColourLabel,  SLOT(2), "Large hand:"),
    Colour(kStopwatchSmallHandColour,      SLOT(1), &settings::MainStopwatchSmallHandColor, kRepaint),
    Label(kStopwatchSmallHandColourLabel,  SLOT(1), "Small hand:"),
    Number(kStopwatchSize,                 SLOT(3), &settings::MainStopwatchSize, "64,256,128", kRepaint),
    Label(kStopwatchSizeLabel,             SLOT(3), "Size:"),
    Number(kStopwatchFrames,               SLOT(4), &settings::MainStopwatchFrames, "2,32760,59", kQuiet),
    Label(kStopwatchFramesLabel,           SLOT(4), "Frames:"),
    Number(kStopwatchPadding,              SLOT(5), &settings::MainStopwatchPadding, "1,128,10", kRepaint),
    Label(kStopwatchPaddingLabel,          SLOT(5), "Padding:"),
    Check(kStopwatchRealTimeCheck,         CHECK(0, 0), &settings::MainStopwatchRealTime, "Real time", kQuiet),
    Check(kStopwatchUsePaddingCheck,       CHECK(0, 1), &settings::MainStopwatchUsePadding, "Use padding", kRepaint),
};
// clang-format on

const size_t kControlRowCount = sizeof(kControlTable) / sizeof(kControlTable[0]);
