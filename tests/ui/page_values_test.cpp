/*
 * Checks the readers that turn page controls into setting values: spin fields held to the range in
 * their spin box's text, combo choices bounded by a minimum and a maximum, check boxes, sliders
 * and colour swatches. Each test uses PageDialog, the main dialog with every page built and filled
 * from the snapshot's settings.
 */
#include "resources/page_ids.h"
#include "ui/page_values.h"

#include "config/settings_snapshot.h"
#include "ui/page_dialog.h"

#include <gtest/gtest.h>

namespace
{

class PageValues : public ::testing::Test
{
protected:
    SettingsSnapshot snapshot_;
    PageDialog dialog_;
};

TEST_F(PageValues, SpinValueIsClampedToItsSpecification)
{
    const struct {
        const char *field;
        const char *spec;
        int value;
    } cases[] = {
        {"50", "2,256,16", 50},        {"1", "2,256,16", 2},
        {"999", "2,256,16", 256},      {"abc", "2,256,16", 2},
        {"", "2,256,16", 2},           {"4294967295", "0,10,1", 10},
        {"99999999999", "0,10,1", 10}, {"50", "junk", 50},
        {"500", "junk", 100},          {"7", "5", 7},
    };
    for (const auto &test : cases) {
        dialog_.SetText(kOverflightSize, test.field);
        // The spin box's text carries the range. With "2,256,16" the value stays within 2 to 256
        // and non-numbers read as 2, while numbers too big for 32 bits still give the maximum 10.
        // A spec that cannot be read lets 50 through and cuts 500 to 100.
        dialog_.SetText(SpinBoxId(kOverflightSize), test.spec);
        EXPECT_EQ(test.value, ReadSpinValue(dialog_.get(), kOverflightSize))
            << test.field << " " << test.spec;
    }
}

TEST_F(PageValues, ChoiceIsRaisedToMinAndLoweredToMax)
{
    const struct {
        int selection, min, max, value;
    } cases[] = {
        {-1, 0, 3, 0}, {-1, -1, 3, -1}, {2, 0, 3, 2}, {3, 0, 1, 1}, {3, -1, -1, 3},
    };
    // A selection below min is raised and one above max lowered; a max of -1 sets no upper limit,
    // so 3 stays 3.
    for (const auto &test : cases) {
        SendMessageA(dialog_.Control(kSpectrumChannels), CB_SETCURSEL, test.selection, 0);
        EXPECT_EQ(test.value, ReadChoice(dialog_.get(), kSpectrumChannels, test.min, test.max))
            << test.selection << " " << test.min << " " << test.max;
    }
}

TEST_F(PageValues, CheckSliderAndSwatchReadTheirControls)
{
    EXPECT_EQ(0, ReadCheck(dialog_.get(), kOverflightUseScaleCheck));
    CheckDlgButton(dialog_.get(), kOverflightUseScaleCheck, BST_CHECKED);
    EXPECT_EQ(1, ReadCheck(dialog_.get(), kOverflightUseScaleCheck));

    EXPECT_EQ(0, ReadSliderValue(dialog_.get(), kOverflightRedSlider)); // position 127, the default
    // 128 is 255 less 127, the same offset that makes the default 127 read 0 and position 0 read
    // -127.
    dialog_.SetText(kOverflightRedSlider, std::to_string(255u << 18 | 0x3FFFF).c_str());
    EXPECT_EQ(128, ReadSliderValue(dialog_.get(), kOverflightRedSlider));
    dialog_.SetText(kOverflightRedSlider, "0");
    EXPECT_EQ(-127, ReadSliderValue(dialog_.get(), kOverflightRedSlider));

    EXPECT_EQ(3355443, ReadSwatchColour(dialog_.get(), kOverflightScaleColour));
}

} // namespace
