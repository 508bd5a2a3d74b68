// Draws the installer's pictures: the wizard's side picture (80 x 413, 256 colours: a night
// radar screen with the product's name running up it) and the program's icon (a gauge).
#include "bitmap_file.h"
#include "gdi_canvas.h"

#include <windows.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace
{

constexpr int kSideWidth = 80;
constexpr int kSideHeight = 413;
constexpr int kIconSize = 32;

// Grey level g on the canvas: the side picture stores levels as palette indices.
COLORREF Level(int g)
{
    return RGB(g, g, g);
}

// The side picture's palette: deep night blue through the radar's teal to a pale glow.
std::vector<RGBQUAD> SidePalette()
{
    struct Stop
    {
        int index, red, green, blue;
    } const stops[] = {{0, 4, 8, 28}, {90, 10, 40, 86}, {170, 20, 150, 160}, {255, 235, 252, 255}};
    std::vector<RGBQUAD> table(256);
    for (int i = 0; i < 256; i++) {
        int s = 0;
        while (stops[s + 1].index < i)
            s++;
        const Stop &a = stops[s], &b = stops[s + 1];
        const int span = b.index - a.index, at = i - a.index;
        table[i].rgbRed = static_cast<BYTE>(a.red + (b.red - a.red) * at / span);
        table[i].rgbGreen = static_cast<BYTE>(a.green + (b.green - a.green) * at / span);
        table[i].rgbBlue = static_cast<BYTE>(a.blue + (b.blue - a.blue) * at / span);
        table[i].rgbReserved = 0;
    }
    return table;
}

void Fill(HDC dc, int left, int top, int right, int bottom, COLORREF colour)
{
    const RECT rect = {left, top, right, bottom};
    const HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

void Circle(HDC dc, int x, int y, int radius, int width, COLORREF colour, bool filled)
{
    const HPEN pen = CreatePen(PS_SOLID, width, colour);
    const HBRUSH brush = filled ? CreateSolidBrush(colour) : nullptr;
    const HGDIOBJ oldPen = SelectObject(dc, pen);
    const HGDIOBJ oldBrush = SelectObject(dc, brush ? brush : GetStockObject(NULL_BRUSH));
    Ellipse(dc, x - radius, y - radius, x + radius, y + radius);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(pen);
    if (brush)
        DeleteObject(brush);
}

void Line(HDC dc, int x0, int y0, int x1, int y1, int width, COLORREF colour)
{
    const HPEN pen = CreatePen(PS_SOLID, width, colour);
    const HGDIOBJ old = SelectObject(dc, pen);
    MoveToEx(dc, x0, y0, nullptr);
    LineTo(dc, x1, y1);
    SelectObject(dc, old);
    DeleteObject(pen);
}

// A point at an angle (degrees clockwise from up) and distance from a centre.
POINT Polar(int x, int y, double degrees, double distance)
{
    const double radians = degrees * 3.14159265358979 / 180.0;
    return {x + static_cast<int>(std::lround(std::sin(radians) * distance)),
            y - static_cast<int>(std::lround(std::cos(radians) * distance))};
}

Picture SidePicture()
{
    const int s = kScale, w = kSideWidth * s, h = kSideHeight * s;
    Canvas canvas(w, h);
    const HDC dc = canvas.dc();
    // The night sky: brighter at the top, where the gauge is.
    for (int band = 0; band < 64; band++)
        Fill(dc, 0, band * h / 64, w, (band + 1) * h / 64, Level(96 - band * 80 / 64));

    // A gauge near the top: dial, ticks and a needle.
    const int gx = 40 * s, gy = 52 * s;
    Circle(dc, gx, gy, 30 * s, 2 * s, Level(140), false);
    for (int tick = 0; tick <= 10; tick++) {
        const double angle = -120 + tick * 24;
        const POINT outer = Polar(gx, gy, angle, 27 * s), inner = Polar(gx, gy, angle, (tick % 5 ? 23 : 19) * s);
        Line(dc, inner.x, inner.y, outer.x, outer.y, s, Level(tick >= 8 ? 250 : 190));
    }
    const POINT tip = Polar(gx, gy, 50, 25 * s);
    Line(dc, gx, gy, tip.x, tip.y, 2 * s, Level(255));
    Circle(dc, gx, gy, 3 * s, s, Level(230), true);

    // A radar screen below it, clear of the wizard's bottom bar: rings, cross hairs, a sweep
    // and its echoes.
    const int rx = 40 * s, ry = 296 * s;
    for (int ring = 1; ring <= 4; ring++)
        Circle(dc, rx, ry, ring * 9 * s, s, Level(110 + ring * 10), false);
    Line(dc, rx - 38 * s, ry, rx + 38 * s, ry, s, Level(120));
    Line(dc, rx, ry - 38 * s, rx, ry + 38 * s, s, Level(120));
    for (int trail = 0; trail < 24; trail++) {
        const POINT end = Polar(rx, ry, 40 - trail * 2, 36 * s);
        Line(dc, rx, ry, end.x, end.y, s, Level(200 - trail * 4));
    }
    for (const POINT echo : {Polar(rx, ry, 25, 22 * s), Polar(rx, ry, -70, 30 * s),
                             Polar(rx, ry, 150, 14 * s)})
        Circle(dc, echo.x, echo.y, 2 * s, s, Level(255), true);

    // The product's name running up the middle.
    const HFONT font = CreateFontA(30 * s, 0, 900, 900, FW_BOLD, FALSE, FALSE, FALSE,
                                   ANSI_CHARSET, OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS,
                                   ANTIALIASED_QUALITY, DEFAULT_PITCH | FF_SWISS, "Arial");
    const HGDIOBJ oldFont = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    const char name[] = "ZENTRIX #1";
    SetTextColor(dc, Level(150));
    TextOutA(dc, 26 * s, 246 * s, name, sizeof name - 1);
    SetTextColor(dc, Level(245));
    TextOutA(dc, 24 * s, 244 * s, name, sizeof name - 1);
    SelectObject(dc, oldFont);
    DeleteObject(font);
    return canvas.Reduced();
}

// The icon's colours and its coverage (grey level = opacity), both at the icon's size.
void IconPictures(Picture &colours, Picture &coverage)
{
    const int s = kScale, size = kIconSize * s, c = size / 2;
    {
        Canvas canvas(size, size);
        const HDC dc = canvas.dc();
        Fill(dc, 0, 0, size, size, RGB(10, 40, 86));
        Circle(dc, c, c, 15 * s, 2 * s, RGB(20, 150, 160), true);
        Circle(dc, c, c, 12 * s, s, RGB(10, 40, 86), true);
        for (int tick = 0; tick <= 4; tick++) {
            const POINT outer = Polar(c, c, -120 + tick * 60, 11 * s);
            const POINT inner = Polar(c, c, -120 + tick * 60, 8 * s);
            Line(dc, inner.x, inner.y, outer.x, outer.y, s, RGB(235, 252, 255));
        }
        const POINT tip = Polar(c, c, 40, 10 * s);
        Line(dc, c, c, tip.x, tip.y, 2 * s, RGB(255, 200, 40));
        Circle(dc, c, c, 2 * s, s, RGB(235, 252, 255), true);
        colours = canvas.Reduced();
    }
    Canvas mask(size, size);
    Fill(mask.dc(), 0, 0, size, size, RGB(0, 0, 0));
    Circle(mask.dc(), c, c, 15 * s, 2 * s, RGB(255, 255, 255), true);
    coverage = mask.Reduced();
}

// One 32-bit image with its alpha, and the mask older systems draw with.
bool WriteIcon(const std::string &path, const Picture &colours, const Picture &coverage)
{
    const int n = kIconSize;
    const int maskStride = ((n + 31) / 32) * 4;
    BITMAPINFOHEADER info = {};
    info.biSize = sizeof info;
    info.biWidth = n;
    info.biHeight = 2 * n; // the colours and the mask
    info.biPlanes = 1;
    info.biBitCount = 32;
    info.biSizeImage = n * n * 4 + maskStride * n;
    const DWORD imageSize = sizeof info + info.biSizeImage;
    const WORD directory[3] = {0, 1, 1};
    const BYTE entry[8] = {n, n, 0, 0, 1, 0, 32, 0};
    const DWORD entrySize[2] = {imageSize, 6 + 16};

    std::vector<uint8_t> pixels, mask(maskStride * n, 0);
    for (int y = n - 1; y >= 0; y--) // bottom-up
        for (int x = 0; x < n; x++) {
            const uint8_t *bgr = &colours.bgr[3 * (y * n + x)];
            const uint8_t alpha = coverage.bgr[3 * (y * n + x)];
            // Premultiplied edges look right on any background.
            for (int k = 0; k < 3; k++)
                pixels.push_back(static_cast<uint8_t>(bgr[k] * alpha / 255));
            pixels.push_back(alpha);
            if (alpha < 128)
                mask[(n - 1 - y) * maskStride + x / 8] |= 0x80 >> (x % 8);
        }
    FILE *out = std::fopen(path.c_str(), "wb");
    if (!out)
        return false;
    std::fwrite(directory, sizeof directory, 1, out);
    std::fwrite(entry, sizeof entry, 1, out);
    std::fwrite(entrySize, sizeof entrySize, 1, out);
    std::fwrite(&info, sizeof info, 1, out);
    std::fwrite(pixels.data(), 1, pixels.size(), out);
    std::fwrite(mask.data(), 1, mask.size(), out);
    return std::fclose(out) == 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: installer_pictures OUTPUT_FOLDER\n");
        return 2;
    }
    const std::string folder = std::string(argv[1]) + "/";
    const std::vector<RGBQUAD> palette = SidePalette();
    Picture colours, coverage;
    IconPictures(colours, coverage);
    if (!WriteBitmap(folder + "installer_side.bmp", SidePicture(), palette.data(), 8) ||
        !WriteIcon(folder + "installer.ico", colours, coverage)) {
        std::fprintf(stderr, "installer_pictures: cannot write into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
