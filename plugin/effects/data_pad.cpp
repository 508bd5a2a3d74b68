/*
 * Shows lines of a text file on a screen inside a case, scrolling one line per frame, with an
 * optional case shadow and animated indicator lights. PageText reads the page's file into
 * fixed-width lines held in a locked global block. PageArtwork loads the glyph strip, case map and
 * shadow map, blurring the shadow when it is shown. DataPadCall bundles both with the look for one
 * handler call. DataPadFrame draws frame i in this order: page fill, text starting at line i
 * modulo the line count, shadow, case, and progress bar in the pixel copy. It then copies the
 * pixels back and draws the GDI indicators, and finally shrinks the frame by the look's size.
 */
#include "effects/data_pad.h"

#include "config/settings.h"
#include "effects/effect_frames.h"
#include "foundation/gdi_guards.h"
#include "foundation/global_block.h"
#include "foundation/plugin_messages.h"
#include "imaging/blur.h"
#include "imaging/byte_weights.h"
#include "imaging/colour_helpers.h"
#include "imaging/render_surface.h"
#include "imaging/rotation.h"
#include "instruments/artwork_record.h"
#include "instruments/mask_blend.h"
#include "resources/page_ids.h"
#include "resources/resource_ids.h"
#include "ui/page_values.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>

namespace
{

constexpr int kPathLength = 260;
// A file line longer than 259 characters is split by fgets, and each part counts as its own line.
constexpr int kReadLength = 260; // a read takes up to 259 characters
// Glyph cells in the strip, and the text's place on the screen, in artwork pixels.
constexpr int kCellWidth = 18, kCellHeight = 30, kStripLeft = 8, kStripTop = 6;
constexpr int kTextLeft = 78, kTextTop = 16;
constexpr int kScreen = 255; // the case map's value where the screen shows

// Owns a stream opened for reading in text mode; get() is null when the open failed.
class ReadingFile
{
public:
    explicit ReadingFile(const char *path) : file_(std::fopen(path, "rt")) {}
    ~ReadingFile()
    {
        if (file_)
            std::fclose(file_);
    }
    ReadingFile(const ReadingFile &) = delete;
    ReadingFile &operator=(const ReadingFile &) = delete;
    FILE *get() const { return file_; }

private:
    FILE *file_;
};

// The first 36 bytes of a read, without control characters, up to a zero byte.
void CopyLine(const char *read, char *line)
{
    std::memset(line, ' ', kDataPadColumns);
    int column = 0;
    for (int j = 0; j < kDataPadColumns && read[j] != '\0'; j++)
        if (static_cast<unsigned char>(read[j]) >= 32)
            line[column++] = read[j];
}

// The cycle of the colour target: red, green and blue rising and falling out of step.
int Cycle(double x)
{
    const double red = x < 0.5 ? 2 * x : 2 * (1 - x);
    const double green = x < 0.3 ? 2 * (0.3 - x) : x < 0.8 ? 2 * (x - 0.3) : 2 * (1.3 - x);
    const double blue = x >= 0.5 ? 2 * (x - 0.5) : 2 * (0.5 - x);
    return RGB(static_cast<int>(255 * red), static_cast<int>(255 * green),
               static_cast<int>(255 * blue));
}

void FillBox(HDC dc, int left, int top, int right, int bottom, int colour)
{
    GdiObject<HBRUSH> brush(CreateSolidBrush(colour));
    const RECT box = {left, top, right, bottom};
    FillRect(dc, &box, brush.get());
}

// Holds look and artwork by reference, so it lives only inside RenderDataPadFrame. n_ is at least
// 1, so i % n_ cannot divide by zero, and first_, the top line, moves down one line per frame.
class DataPadFrame
{
public:
    DataPadFrame(const DataPadLook &look, const DataPadArtwork &artwork, const char *text,
                 int lines, int i)
        : look_(look), art_(artwork), text_(text), n_(std::max(lines, 1)), i_(i),
          first_(i % n_), dim_{ScaleColour(look.counter, look.darkness),
                               ScaleColour(look.status, look.darkness),
                               ScaleColour(look.caseColour, look.darkness)}
    {
    }

    HGLOBAL Render()
    {
        const int width = art_.caseMap->biWidth, height = art_.caseMap->biHeight;
        ScopedRenderSurface surface(width, height);
        if (!surface)
            return nullptr;
        FillSurface(surface, look_.page);
        // The pixel copy must match the fill before it is edited.
        surface.CopySectionToImage();
        PackedImage *picture = surface.pixels();
        // Text and shadow are drawn before the case, so the case covers them everywhere except
        // where its map shows the screen.
        DrawDataPadText(picture, art_.glyphs, text_, n_, first_, look_.text);
        if (look_.shadow)
            Shadow(picture);
        Case(picture);
        const bool indicators = look_.indicators && !look_.simple;
        if (indicators)
            ProgressBar(picture);
        surface.CopyImageToSection();
        // GDI drawing happens after CopyImageToSection, so the pixel copy cannot overwrite it.
        if (indicators)
            Indicators(surface.dc(), width, height);
        // The reduction is the picture's height over the size: 800 rows at size 200 give 4, a 25%
        // frame.
        const int scale = std::max(height / std::max(look_.size, 1), 1);
        return ShrinkFrame(surface.TakeImage(), 100 / scale);
    }

private:
    const char *Line(int l) const { return text_ + kDataPadColumns * l; }

    // The case's shadow on the screen: a blend towards black by the map's darkness.
    void Shadow(PackedImage *picture) const
    {
        const PackedImage *map = art_.shadowMap;
        const int o = look_.shadowOffset;
        // The map is placed shadowOffset pixels right and down and clipped at the picture's edges.
        const int width = std::min<int>(map->biWidth, picture->biWidth - o);
        const int height = std::min<int>(map->biHeight, picture->biHeight - o);
        for (int v = 0; v < height; v++) {
            const uint8_t *row = ImageRow(map, v);
            uint8_t *target = ImageRow(picture, o + v) + 3 * o;
            for (int u = 0; u < width; u++) {
                // At density 50 and map grey 55, P is 50 × 200 / 100 = 100, so each channel is
                // scaled by 155/255.
                const int P = look_.shadowDensity * (255 - MapGrey(map, row, u)) / 100;
                const uint8_t *kept = ByteWeights(255 - P);
                for (int c = 0; c < 3; c++)
                    target[3 * u + c] = kept[target[3 * u + c]];
            }
        }
    }

    // The case from black through its colour to almost white; the screen stays visible.
    void Case(PackedImage *picture) const
    {
        // The map's grey indexes the ramp: the lower half runs from black to the case colour, the
        // upper half from the case colour towards white.
        uint8_t ramp[256][3];
        for (int j = 0; j < 256; j++)
            PixelBytes(j < 128 ? BlendColours(look_.caseColour, 0, 2 * j)
                               : BlendColours(0xFFFFFF, look_.caseColour, 2 * j - 256),
                       ramp[j]);
        const PackedImage *map = art_.caseMap;
        const int width = std::min<int>(map->biWidth, picture->biWidth);
        const int height = std::min<int>(map->biHeight, picture->biHeight);
        for (int y = 0; y < height; y++) {
            const uint8_t *row = ImageRow(map, y);
            uint8_t *target = ImageRow(picture, y);
            for (int x = 0; x < width; x++) {
                const int j = MapGrey(map, row, x);
                if (j != kScreen)
                    std::memcpy(target + 3 * x, ramp[j], 3);
            }
        }
    }

    void ProgressBar(PackedImage *picture) const
    {
        // With 10 lines, frame 5 lights the first 88 columns fully. The rest blend from the dim
        // counter colour by (x − p) × 255 / 222.
        const int p = static_cast<int>(static_cast<double>(i_) / n_ * 177.60000000000002);
        for (int x = 0; x < 222; x++) {
            const int colour =
                x < p ? look_.counter
                      : BlendColours(dim_.counter, look_.counter,
                                     static_cast<int>((x - p) * 0.0045045045045045045 * 255));
            for (int y = 0; y < 16; y++)
                SetImagePixel(picture, 98 + x, 694 + y, colour);
        }
    }

    void Indicators(HDC dc, int width, int height) const
    {
        const int counterOff = ScaleColour(look_.counter, 0.45);
        const int statusOff = ScaleColour(look_.status, 0.45);
        // Nine binary lights counting the frames.
        for (int b = 0; b < 9; b++)
            FillBox(dc, 98 + 20 * b, 670, 110 + 20 * b, 686,
                    (i_ >> b & 1) ? look_.counter : counterOff);
        // The running light.
        FillBox(dc, 98, 718, 350, 734, dim_.counter);
        // The running light steps through 12 places.
        const int q = i_ % 12;
        FillBox(dc, 98 + 20 * q, 718, 110 + 20 * q, 734, look_.counter);
        // The bit grid: the line's first four characters as a little-endian number.
        const uint8_t *line = reinterpret_cast<const uint8_t *>(Line(first_));
        const uint32_t w = line[0] | line[1] << 8 | line[2] << 16 | static_cast<uint32_t>(line[3]) << 24;
        for (int y = 0; y < 3; y++)
            for (int x = 0; x < 3; x++)
                FillBox(dc, 24 + 24 * x, 670 + 24 * y, 40 + 24 * x, 686 + 24 * y,
                        (w >> (3 * y + x) & 1) ? look_.status : statusOff);
        BitDisplay(dc, line);
        ColourTarget(dc);
        CornerTriangle(dc, width, height);
        // The step light.
        const int step = i_ % 4;
        // The step light moves through four places, each with its own colour.
        const int stepColours[4] = {dim_.counter, look_.status, dim_.status, look_.counter};
        FillBox(dc, 14, 320 + 16 * step, 26, 332 + 16 * step, stepColours[step]);
        Dial(dc, height);
    }

    // The line's 288 bits, most significant bit of each byte first, in columns of six.
    void BitDisplay(HDC dc, const uint8_t *line) const
    {
        FillBox(dc, 506, 18, 746, 48, dim_.caseColour);
        // A line of spaces or control characters leaves the display dark.
        if (!std::any_of(line, line + kDataPadColumns, [](uint8_t c) { return c > 32; }))
            return;
        for (int x = 0; x < 48; x++)
            for (int y = 0; y < 6; y++) {
                const int b = 6 * x + y;
                // Bit b lies in byte b / 8, counted from its most significant bit.
                if (line[b / 8] >> (7 - b % 8) & 1)
                    FillBox(dc, 506 + 5 * x, 18 + 5 * y, 511 + 5 * x, 23 + 5 * y, look_.caseColour);
            }
    }

    void ColourTarget(HDC dc) const
    {
        int table[256];
        double x = 0;
        // Entries 0 to 127 run the cycle forwards and 128 to 255 run it back, so neighbouring
        // entries always change smoothly.
        for (int j = 0; j < 128; j++, x += 1.0 / 128)
            table[j] = Cycle(x);
        x = 1;
        for (int j = 128; j < 256; j++, x -= 1.0 / 128)
            table[j] = Cycle(x);
        GdiObject<HRGN> clip(CreateRectRgn(450, 18, 480, 48));
        SelectClipRgn(dc, clip.get());
        {
            SelectGuard pen(dc, GetStockObject(NULL_PEN));
            for (int j = 0; j < 30; j++) {
                // i_ is at most n_ - 1 and j at most 29, so the ratio stays below 1 and the entry
                // below 255. The 30 rings shrink one pixel per side, each a step further along the
                // table.
                const int entry =
                    static_cast<int>(static_cast<double>(i_ + j) / (n_ + 30) * 255);
                GdiObject<HBRUSH> brush(CreateSolidBrush(table[entry]));
                SelectGuard selected(dc, brush.get());
                Ellipse(dc, 450 + j, 18 + j, 480 - j, 48 - j);
            }
        }
        // The clip region is removed again so the later indicators draw unclipped.
        SelectClipRgn(dc, nullptr);
    }

    void CornerTriangle(HDC dc, int width, int height) const
    {
        GdiObject<HBRUSH> brush(CreateSolidBrush(dim_.status));
        SelectGuard selectedBrush(dc, brush.get());
        SelectGuard pen(dc, GetStockObject(WHITE_PEN));
        // The triangle alternates between the top-left and bottom-right corners on odd and even
        // frames.
        if (i_ % 2) {
            const POINT points[4] = {{18, 18}, {46, 18}, {18, 46}, {18, 18}};
            Polygon(dc, points, 4);
        } else {
            const POINT points[4] = {{width - 18, height - 18},
                                     {width - 18, height - 46},
                                     {width - 46, height - 18},
                                     {width - 18, height - 18}};
            Polygon(dc, points, 4);
        }
    }

    void Dial(HDC dc, int height) const
    {
        {
            GdiObject<HBRUSH> brush(CreateSolidBrush(dim_.status));
            SelectGuard selectedBrush(dc, brush.get());
            SelectGuard pen(dc, GetStockObject(WHITE_PEN));
            Ellipse(dc, 696, 60, 744, 108);
        }
        // Hands as thick as the reduction, so they stay a pixel wide.
        const int s = std::max(height / std::max(look_.size, 1), 1);
        const double turn = static_cast<double>(i_) / n_;
        const struct {
            double angle;
            int colour;
        } hands[2] = {{4 * turn * 360, look_.counter}, {-(turn * 360), look_.status}};
        for (const auto &hand : hands) {
            // Each hand starts above the dial's centre (720, 84) and is rotated about it.
            int x = 720, y = 60 + 2 * s;
            RotatePoint(&x, &y, 720, 84, hand.angle);
            ScopedPen pen(dc, hand.colour, 2 * s);
            MoveToEx(dc, 720, 84, nullptr);
            LineTo(dc, x, y);
        }
    }

    const DataPadLook &look_;
    const DataPadArtwork &art_;
    const char *text_;
    int n_, i_, first_;
    struct {
        int counter, status, caseColour;
    } dim_;
};

// The text file named by the page, read for one handler call.
class PageText
{
public:
    explicit PageText(HWND dialog)
    {
        // GetDlgItemTextA truncates a longer path to fit the buffer.
        char path[kPathLength + 1] = "";
        GetDlgItemTextA(dialog, kDataPadTextFile, path, sizeof(path));
        HGLOBAL block = nullptr;
        if (ReadDataPadText(path, &block, &lines_))
            block_.reset(block);
        else
            unreadable_ = !ReadingFile(path).get();
        // The lock is held until the destructor, so get() stays valid while frames are drawn.
        lock_ = block_ ? static_cast<const char *>(GlobalLock(block_.get())) : nullptr;
    }
    ~PageText()
    {
        if (lock_)
            GlobalUnlock(block_.get());
    }
    PageText(const PageText &) = delete;
    PageText &operator=(const PageText &) = delete;

    explicit operator bool() const { return lock_ != nullptr; }
    const char *get() const { return lock_; }
    int lines() const { return lines_; }
    // The file could not even be opened, as opposed to memory for its lines refused.
    bool unreadable() const { return unreadable_; }

private:
    GlobalBlock block_;
    const char *lock_ = nullptr;
    int lines_ = 0;
    bool unreadable_ = false;
};

// The artwork of the page's case, with the shadow blurred when it is shown.
class PageArtwork
{
public:
    PageArtwork(EffectContext *context, const DataPadLook &look)
        : record_(context, IDR_DATA_PAD_GLYPHS,
                  look.simple ? IDR_DATA_PAD_SIMPLE_CASE : IDR_DATA_PAD_CASE,
                  look.simple ? IDR_DATA_PAD_SIMPLE_SHADOW : IDR_DATA_PAD_SHADOW)
    {
        // The record's shadow map is this call's own copy, inflated from the resource.
        ok_ = record_ && (!look.shadow ||
                          BlurImageInPlace(const_cast<PackedImage *>(record_.get().shadowMap), 400,
                                           60));
    }
    explicit operator bool() const { return ok_; }
    const DataPadArtwork &get() const { return record_.get(); }

private:
    ArtworkRecord<DataPadArtwork> record_;
    bool ok_;
};

} // namespace

DataPadLook ReadDataPadLook(HWND dialog)
{
    DataPadLook look;
    look.page = ReadSwatchColour(dialog, kDataPadPageColour);
    look.caseColour = ReadSwatchColour(dialog, kDataPadCaseColour);
    look.counter = ReadSwatchColour(dialog, kDataPadCounterColour);
    look.status = ReadSwatchColour(dialog, kDataPadStatusColour);
    look.text = ReadSwatchColour(dialog, kDataPadTextColour);
    look.size = ReadSpinValue(dialog, kDataPadSize);
    look.shadowDensity = ReadSpinValue(dialog, kDataPadShadowDensity);
    look.shadowOffset = ReadSpinValue(dialog, kDataPadShadowOffset);
    look.shadow = ReadCheck(dialog, kDataPadShadowCheck) != 0;
    look.indicators = ReadCheck(dialog, kDataPadStatusCheck) != 0;
    look.simple = ReadCheck(dialog, kDataPadSimpleCaseCheck) != 0;
    // The darkness comes from the settings as a percentage.
    look.darkness = settings::AdvancedDatapadDarknessFactor * 0.01;
    return look;
}

// Works in two passes: count the lines, rewind, then allocate and copy. On failure the outputs
// stay null and 0.
int ReadDataPadText(const char *path, HGLOBAL *text, int *lines)
{
    *text = nullptr;
    *lines = 0;
    ReadingFile file(path);
    if (!file.get())
        return 0;
    char read[kReadLength];
    int count = 0;
    // The cap keeps count × columns inside an int.
    while (count < INT_MAX / kDataPadColumns && std::fgets(read, sizeof(read), file.get()))
        count++;
    std::rewind(file.get());
    // A file without lines still gives one blank line to show.
    GlobalBlock block(GlobalAlloc(GMEM_MOVEABLE, static_cast<SIZE_T>(std::max(count, 1)) *
                                                     kDataPadColumns));
    GlobalLockGuard<char> lines_(block.get());
    if (!lines_)
        return 0;
    // Lines a shrunken file no longer supplies stay blank.
    std::memset(lines_.get(), ' ', static_cast<size_t>(std::max(count, 1)) * kDataPadColumns);
    // The file may have changed since it was counted: never more lines than were counted.
    for (int l = 0; l < count && std::fgets(read, sizeof(read), file.get()); l++)
        CopyLine(read, lines_.get() + kDataPadColumns * l);
    *text = block.release();
    *lines = count;
    return 1;
}

void DrawDataPadText(PackedImage *picture, const PackedImage *glyphs, const char *text, int lines,
                     int first, int colour)
{
    uint8_t over[3];
    PixelBytes(colour, over);
    const int height = picture->biHeight, width = picture->biWidth;
    // Rows below the picture would only be clipped away.
    const int rows = std::min(lines, (height - kTextTop + kCellHeight - 1) / kCellHeight);
    for (int r = 0; r < rows; r++) {
        const uint8_t *line =
            reinterpret_cast<const uint8_t *>(text + kDataPadColumns * ((first + r) % lines));
        const int y = kTextTop + kCellHeight * r;
        for (int m = 0; m < kDataPadColumns; m++) {
            const int c = line[m];
            // The strip starts at character 33. Spaces and control characters, and characters
            // whose cell would run past the strip, draw nothing.
            const int gx = kStripLeft + kCellWidth * (c - 33);
            if (c <= 32 || gx + kCellWidth > glyphs->biWidth)
                continue;
            const int x = kTextLeft + kCellWidth * m;
            for (int v = 0; v < kCellHeight && y + v < height; v++) {
                const uint8_t *strip = ImageRow(glyphs, kStripTop + v);
                uint8_t *target = ImageRow(picture, y + v);
                for (int u = 0; u < kCellWidth && x + u < width; u++) {
                    // The strip's red says how much of the old pixel shows through.
                    const int Q = strip[3 * (gx + u) + 2];
                    const uint8_t *ink = ByteWeights(255 - Q), *kept = ByteWeights(Q);
                    uint8_t *pixel = target + 3 * (x + u);
                    for (int ch = 0; ch < 3; ch++)
                        pixel[ch] = static_cast<uint8_t>(ink[over[ch]] + kept[pixel[ch]]);
                }
            }
        }
    }
}

HGLOBAL RenderDataPadFrame(const DataPadLook &look, const DataPadArtwork &artwork,
                           const char *text, int lines, int i)
{
    return DataPadFrame(look, artwork, text, lines, i).Render();
}

namespace
{

// What one preview or build works from: the page's look, its artwork and its text.
class DataPadCall
{
public:
    explicit DataPadCall(EffectContext *context)
        : look_(ReadDataPadLook(context->dialog)), artwork_(context, look_),
          text_(context->dialog)
    {
    }
    // Usable only when the artwork loaded and the text was read and locked.
    explicit operator bool() const { return artwork_ && text_; }
    bool textUnreadable() const { return text_.unreadable(); }
    // One frame a line; a text without lines still shows once.
    int frames() const { return std::max(text_.lines(), 1); }
    HGLOBAL Render(int i) const
    {
        return RenderDataPadFrame(look_, artwork_.get(), text_.get(), text_.lines(), i);
    }

private:
    DataPadLook look_;
    PageArtwork artwork_;
    PageText text_;
};

} // namespace

int __cdecl DataPadPreview(EffectContext *context)
{
    const WaitCursor wait;
    const DataPadCall call(context);
    if (!call)
        return 0;
    context->resultImage = call.Render(0);
    return context->resultImage != nullptr;
}

int __cdecl DataPadBuild(EffectContext *context)
{
    const DataPadCall call(context);
    // Checked first, so a file that cannot be opened shows an error, while any other failure
    // returns 0 silently.
    if (call.textUnreadable()) {
        ShowInputFailure(context, LoadPluginString(kErrorReadingFileText));
        return 0;
    }
    if (!call)
        return 0;
    return AddEffectFrames(
        context, {call.frames(), ReadSpinValue(context->dialog, IDC_DELAY)},
        [&call] { return FrameRenderer([&call](int i) { return call.Render(i); }); });
}
