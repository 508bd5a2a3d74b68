// Writes the sample picture "default.jpg" into the folder named on the command line: a
// panorama of a mountain lake at sunset, 960 × 320, encoded with the platform's imaging
// component's JPEG encoder. Ridges are layers of value noise fading into the haze towards the
// low sun; the lake mirrors sky and ridges, broken up by ripples; a fine grain lies over all.
// Deterministic: every value comes from fixed seeds.
#include "gdi_canvas.h"

#include <windows.h>
#include <wincodec.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace
{

constexpr int kWidth = 960, kHeight = 320, kHorizon = 214;
constexpr double kSunX = 610, kSunY = 150, kSunRadius = 17;

struct Colour {
    double r, g, b;
};
Colour Mix(Colour a, Colour b, double t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// Smooth one-dimensional value noise over several octaves, from a fixed table.
class Ridge
{
public:
    Ridge(uint32_t seed, double base, double height, double scale)
        : base_(base), height_(height), scale_(scale)
    {
        Noise noise(seed);
        for (double &v : values_)
            v = noise.Next(1000) / 1000.0;
    }
    // The ridge's top at column x, in rows from the top.
    double Top(double x) const
    {
        double sum = 0, amplitude = 1, total = 0, frequency = 1 / scale_;
        for (int octave = 0; octave < 5; octave++) {
            sum += amplitude * Value(x * frequency + octave * 37.0);
            total += amplitude;
            amplitude *= 0.48;
            frequency *= 2.1;
        }
        return base_ - height_ * sum / total;
    }

private:
    double Value(double t) const
    {
        const int i = static_cast<int>(std::floor(t));
        const double f = t - i, s = f * f * (3 - 2 * f);
        const double a = values_[i & 255], b = values_[(i + 1) & 255];
        return a + (b - a) * s;
    }
    double values_[256];
    double base_, height_, scale_;
};

Colour Sky(double x, double y)
{
    const Colour zenith = {38, 52, 104}, middle = {196, 112, 118}, horizon = {252, 190, 112};
    const double t = y / kHorizon;
    Colour sky = t < 0.6 ? Mix(zenith, middle, t / 0.6) : Mix(middle, horizon, (t - 0.6) / 0.4);
    // The sun's glow, and a few long clouds lit from below.
    const double dx = x - kSunX, dy = (y - kSunY) * 1.6, d = std::sqrt(dx * dx + dy * dy);
    sky = Mix(sky, {255, 236, 190}, std::exp(-d / 90) * 0.85);
    const double disc = std::hypot(dx, y - kSunY);
    if (disc < kSunRadius)
        sky = Mix(sky, {255, 250, 230}, std::min(1.0, (kSunRadius - disc) / 2));
    const double band = std::sin(y * 0.21 + std::sin(x * 0.004) * 2.0);
    const double cloud = std::max(0.0, band - 0.55) * (0.5 + 0.5 * std::sin(x * 0.011 + y * 0.05));
    if (y < kHorizon - 40)
        sky = Mix(sky, {255, 150, 120}, cloud * 0.7);
    return sky;
}

// The landscape above the water line at (x, y), or the sky where no ridge stands.
Colour Land(const std::vector<Ridge> &ridges, double x, double y)
{
    // Farther ridges first; each nearer one that reaches above y covers them.
    const Colour hazes[] = {{150, 104, 128}, {104, 74, 104}, {60, 48, 74}, {30, 30, 44}};
    Colour colour = Sky(x, y);
    for (size_t k = 0; k < ridges.size(); k++) {
        const double top = ridges[k].Top(x);
        if (y < top)
            continue;
        // Lit from the sun's side, darker down the slope.
        const double slope = ridges[k].Top(x + 1) - top;
        const double light = std::clamp(0.9 + slope * 0.25 - (y - top) * 0.004, 0.6, 1.15);
        colour = {hazes[k].r * light, hazes[k].g * light, hazes[k].b * light};
        // Trees on the nearest ridge.
        if (k == ridges.size() - 1 && std::fmod(x * 0.7 + std::sin(x) * 3, 9) < 4 && y - top < 6)
            colour = Mix(colour, {12, 16, 20}, 0.6);
    }
    return colour;
}

std::vector<uint8_t> Paint()
{
    const std::vector<Ridge> ridges = {
        Ridge(11, kHorizon - 22, 70, 160), Ridge(23, kHorizon - 6, 60, 110),
        Ridge(37, kHorizon + 2, 40, 70), Ridge(51, kHorizon + 4, 26, 40)};
    std::vector<uint8_t> bgr(3 * kWidth * kHeight);
    Noise grain(2002);
    for (int y = 0; y < kHeight; y++) {
        for (int x = 0; x < kWidth; x++) {
            Colour c;
            if (y < kHorizon) {
                c = Land(ridges, x, y);
            } else {
                // The lake: the mirror image, shifted by ripples that grow towards the shore,
                // darkened and tinted by the water.
                const double depth = (y - kHorizon) / double(kHeight - kHorizon);
                const double ripple = std::sin(y * 1.7 + std::sin(x * 0.05) * 2) * (1 + depth * 6);
                const double mx = x + ripple, my = 2 * kHorizon - y - 1 + ripple * 0.3;
                c = Mix(Land(ridges, mx, std::max(0.0, my)), {20, 40, 60}, 0.25 + depth * 0.45);
                if (std::sin(y * 2.9 + x * 0.02) > 0.93 && std::fabs(x - kSunX) < 40 + depth * 120)
                    c = Mix(c, {255, 220, 170}, 0.6 - depth * 0.4); // the sun's glitter
            }
            const double noise = grain.Next(9) - 4;
            uint8_t *p = &bgr[3 * (y * kWidth + x)];
            p[0] = static_cast<uint8_t>(std::clamp(c.b + noise, 0.0, 255.0));
            p[1] = static_cast<uint8_t>(std::clamp(c.g + noise, 0.0, 255.0));
            p[2] = static_cast<uint8_t>(std::clamp(c.r + noise, 0.0, 255.0));
        }
    }
    return bgr;
}

// Encodes the pixels as a JPEG file with the imaging component.
bool WriteJpeg(const std::wstring &path, std::vector<uint8_t> &bgr)
{
    IWICImagingFactory *factory = nullptr;
    IWICStream *stream = nullptr;
    IWICBitmapEncoder *encoder = nullptr;
    IWICBitmapFrameEncode *frame = nullptr;
    IPropertyBag2 *options = nullptr;
    WICPixelFormatGUID format = GUID_WICPixelFormat24bppBGR;
    bool ok =
        SUCCEEDED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                   IID_IWICImagingFactory, reinterpret_cast<void **>(&factory))) &&
        SUCCEEDED(factory->CreateStream(&stream)) &&
        SUCCEEDED(stream->InitializeFromFilename(path.c_str(), GENERIC_WRITE)) &&
        SUCCEEDED(factory->CreateEncoder(GUID_ContainerFormatJpeg, nullptr, &encoder)) &&
        SUCCEEDED(encoder->Initialize(stream, WICBitmapEncoderNoCache)) &&
        SUCCEEDED(encoder->CreateNewFrame(&frame, &options)) &&
        SUCCEEDED(frame->Initialize(options)) &&
        SUCCEEDED(frame->SetSize(kWidth, kHeight)) &&
        SUCCEEDED(frame->SetPixelFormat(&format)) && IsEqualGUID(format, GUID_WICPixelFormat24bppBGR) &&
        SUCCEEDED(frame->WritePixels(kHeight, 3 * kWidth, static_cast<UINT>(bgr.size()), bgr.data())) &&
        SUCCEEDED(frame->Commit()) && SUCCEEDED(encoder->Commit());
    for (IUnknown *object : std::initializer_list<IUnknown *>{options, frame, encoder, stream, factory})
        if (object)
            object->Release();
    return ok;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: sample_picture FOLDER\n");
        return 2;
    }
    const std::string folder(argv[1]);
    const std::wstring path = std::wstring(folder.begin(), folder.end()) + L"/default.jpg";
    std::vector<uint8_t> pixels = Paint();
    const bool ok = SUCCEEDED(CoInitialize(nullptr)) && WriteJpeg(path, pixels);
    CoUninitialize();
    if (!ok)
        std::fprintf(stderr, "sample_picture: cannot write %s/default.jpg\n", argv[1]);
    return ok ? 0 : 1;
}
