/*
 * Decodes a picture file with the Windows Imaging Component and hands its pixels to
 * protocol::PackTrueColourImage, which returns the packed image as a global memory handle.
 * LoadImageFile is the entry point. DecodeBgra creates the factory and the decoder, takes the
 * first frame, converts it, checks its size and copies the rows out. ComRef releases each
 * interface when DecodeBgra returns, so every early return leaves none held. Any failure gives a
 * null handle and a message in error.
 */
#include "host/image_loader.h"

#include "protocol/packed_image_format.h"

#include <wincodec.h>

#include <vector>

namespace
{

// Holds one COM interface and releases it on scope exit.
template <typename T> class ComRef
{
public:
    ComRef() = default;
    ~ComRef()
    {
        if (pointer_)
            pointer_->Release();
    }
    ComRef(const ComRef &) = delete;
    ComRef &operator=(const ComRef &) = delete;

    T **Receive() { return &pointer_; }
    T *operator->() const { return pointer_; }
    T *get() const { return pointer_; }

private:
    T *pointer_ = nullptr;
};

std::wstring Widen(const std::string &text)
{
    const int length = MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, nullptr, 0);
    std::wstring result(length, L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, &result[0], length);
    // The length counted with -1 includes the terminating null, which is dropped here so the
    // string holds only the characters.
    result.resize(length - 1);
    return result;
}

// The first frame as 32-bit BGRA rows, top-down: Wine's converter cannot give 24-bit BGR
// from PNG and GIF sources, so every file goes through this one format.
bool DecodeBgra(const std::string &path, UINT &width, UINT &height, std::vector<BYTE> &pixels)
{
    ComRef<IWICImagingFactory> factory;
    ComRef<IWICBitmapDecoder> decoder;
    ComRef<IWICBitmapFrameDecode> frame;
    ComRef<IWICBitmapSource> converted;
    // CoCreateInstance needs COM initialised on the calling thread; without it the call fails and
    // the load reports the picture as unreadable.
    if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                IID_IWICImagingFactory,
                                reinterpret_cast<void **>(factory.Receive()))))
        return false;
    if (FAILED(factory->CreateDecoderFromFilename(Widen(path).c_str(), nullptr, GENERIC_READ,
                                                  WICDecodeMetadataCacheOnDemand,
                                                  decoder.Receive())) ||
        FAILED(decoder->GetFrame(0, frame.Receive())) ||
        FAILED(WICConvertBitmapSource(GUID_WICPixelFormat32bppBGRA, frame.get(),
                                      converted.Receive())) ||
        FAILED(converted->GetSize(&width, &height)) || width == 0 || height == 0 || width > 32768 ||
        height > 32768)
        return false;
    pixels.resize(static_cast<size_t>(width) * height * 4);
    // A stride of width * 4 packs the rows with no padding, and the null rectangle copies the
    // whole frame.
    return SUCCEEDED(converted->CopyPixels(nullptr, width * 4, pixels.size(), pixels.data()));
}

} // namespace

HGLOBAL LoadImageFile(const std::string &path, std::string &error)
{
    UINT width = 0, height = 0;
    std::vector<BYTE> pixels;
    if (!DecodeBgra(path, width, height, pixels)) {
        error = "cannot read the picture " + path;
        return nullptr;
    }
    HGLOBAL image = protocol::PackTrueColourImage(width, height, pixels.data());
    if (!image)
        error = "out of memory";
    return image;
}
