// Colour reduction of true-colour pictures to a palette of at most 256 colours, for the best
// GIF the host can write: every colour counted exactly, Wu's variance-minimising cuts of the
// colour cube for a first palette, then k-means passes that move each entry to the mean of
// the colours nearest it. Pictures are then mapped to the palette, to the nearest entry or
// with Floyd-Steinberg error diffusion. Colours here are 0x00RRGGBB.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

using ColourList = std::vector<uint32_t>;

// The distinct colours of some pictures and how many pixels hold each.
class ColourHistogram
{
public:
    ColourHistogram();

    void Add(const uint32_t *pixels, size_t count);
    void Add(const ColourHistogram &other);
    void Clear();
    size_t Size() const { return size_; }

    // Calls visit(colour, count) for every distinct colour.
    template <typename Visit> void ForEach(Visit visit) const
    {
        for (size_t slot = 0; slot < keys_.size(); slot++)
            if (keys_[slot] & kUsed)
                visit(keys_[slot] & 0xFFFFFF, counts_[slot]);
    }

private:
    static constexpr uint32_t kUsed = 0x01000000;
    void Count(uint32_t colour, uint32_t count);
    void Grow();

    std::vector<uint32_t> keys_; // colour | kUsed; 0 for a free slot
    std::vector<uint32_t> counts_;
    size_t size_ = 0;
    int shift_ = 0; // 32 - log2 of the slot count
};

// A palette of at most `colours` entries (1-256) for the counted pixels: their own colours
// when they hold no more, else Wu's cuts refined by up to `passes` k-means passes. Empty for an
// empty histogram.
ColourList QuantisePalette(const ColourHistogram &histogram, int colours, int passes = 8);

// Wu's first palette alone: the means of up to `colours` boxes of the colour cube, each cut
// where it splits its pixels' variance the most.
ColourList WuPalette(const ColourHistogram &histogram, int colours);

// Moves every entry to the mean of the counted colours nearest to it, pass after pass, until
// the squared error stops falling by a thousandth or `passes` are done; an entry no colour
// is nearest to takes the colour that is worst served. Returns the squared error left.
double RefinePalette(const ColourHistogram &histogram, ColourList &palette, int passes);

// Finds the palette entry nearest to a colour (squared red, green and blue differences; the
// lowest index on ties). The entries are kept in order of red + green + blue: no entry whose
// sum differs from the colour's by more than √3 times the best distance yet found can be
// nearer, so a search walks out from the colour's sum both ways and stops there. The colours
// last found are remembered. Cheap to make: the k-means passes make one a pass.
class NearestColour
{
public:
    explicit NearestColour(const ColourList &palette);
    int Find(int red, int green, int blue) const;
    int Find(uint32_t colour) const
    {
        return Find(static_cast<int>(colour >> 16 & 255), static_cast<int>(colour >> 8 & 255),
                    static_cast<int>(colour & 255));
    }
    const ColourList &Palette() const { return palette_; }

private:
    int Search(int red, int green, int blue) const;

    ColourList palette_;
    std::vector<uint32_t> byBrightness_; // the entries' colours in order of their sums
    std::vector<int> sums_;              // those sums
    std::vector<uint8_t> indices_;       // those entries' indices in the palette
    std::vector<int> firstAtLeast_;      // for every sum 0-765, the first entry not below it
    mutable std::vector<uint32_t> cachedColours_; // colour | 0x01000000 once found
    mutable std::vector<uint8_t> cachedIndices_;
};

// The squared error of the counted pixels shown in their nearest entries of the finder's
// palette: the sum over the pixels of the squared red, green and blue differences.
double SquaredError(const ColourHistogram &histogram, const NearestColour &nearest);

// Maps width × height pixels (rows top-down) to indices of the finder's palette: each to the
// nearest entry, or with dither by serpentine Floyd-Steinberg error diffusion. Returns the sum
// of the squared channel differences between the pixels and the colours they now show.
double RemapPicture(const uint32_t *pixels, int width, int height, const NearestColour &nearest,
                    bool dither, uint8_t *indices);
