#include "instruments/instrument_text.h"

#include "config/settings.h"

int InstrumentFontWeight()
{
    return settings::AdvancedInstrumentFontBold ? FW_BOLD : FW_NORMAL;
}

GdiObject<HFONT> CreateInstrumentFont(int height, int weight, int escapement)
{
    // The characters' orientation follows the line's escapement, so that they turn with the
    // line in the advanced graphics mode as well as in the compatible one.
    return GdiObject<HFONT>(CreateFontA(
        height, 0, escapement, escapement, weight, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
        CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, settings::AdvancedInstrumentFontName));
}

SIZE MeasureText(HDC dc, HFONT font, const char *text)
{
    SelectGuard selected(dc, font);
    SIZE size = {};
    GetTextExtentPoint32A(dc, text, lstrlenA(text), &size);
    return size;
}

void DrawInstrumentText(HDC dc, HFONT font, const char *text, RECT box, UINT alignment)
{
    SelectGuard selected(dc, font);
    DrawTextA(dc, text, -1, &box, alignment | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}
