#include "imaging/render_surface.h"
#include "instruments/bevel.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

// A bevel two lines thick in a 10 × 8 box: each line leaves out its end point, and the bottom
// and right lines, drawn after the top and left ones, take the corners they share.
TEST(Bevel, TopLeftLinesThenBottomRightLinesEachLeavingOutItsEnd)
{
    const char *expected[] = {
        "TTTTTTTTTB", //
        "TTTTTTTTBB", //
        "TT......BB", //
        "TT......BB", //
        "TT......BB", //
        "TT......BB", //
        "TBBBBBBBBB", //
        "BBBBBBBBBB", //
    };
    const int topLeft = RGB(250, 250, 250), bottomRight = RGB(40, 40, 40);
    ScopedRenderSurface surface(12, 10);
    ASSERT_TRUE(surface);
    DrawBevel(surface.dc(), {1, 1, 11, 9}, 2, topLeft, bottomRight);
    surface.CopySectionToImage();
    for (int y = 0; y < 10; y++) {
        std::string row;
        for (int x = 0; x < 12; x++) {
            const int pixel = GetImagePixel(surface.pixels(), x, y);
            row += pixel == topLeft ? 'T' : pixel == bottomRight ? 'B' : '.';
        }
        const std::string inside = y >= 1 && y <= 8 ? expected[y - 1] : "..........";
        EXPECT_EQ("." + inside + ".", row) << "row " << y;
    }
}

} // namespace
