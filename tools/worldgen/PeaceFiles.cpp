// The pictures of the trade agreement offer: one large icon per good beside its slider, each
// a coin of the good's colour on the key colour.
#include <cstdint>
#include <string>

#include "BmpWriter.h"

bool WriteAgreementPictures()
{
    using bmpwriter::Canvas;
    using bmpwriter::Rgb;
    static const struct {
        const char* file;
        Rgb colour;
    } kIcons[] = {
        {"icon_large_oil.bmp", {40, 40, 40}},       {"icon_large_energy.bmp", {120, 90, 50}},
        {"icon_large_metal.bmp", {150, 160, 170}},  {"icon_large_rubber.bmp", {90, 150, 70}},
        {"icon_large_money.bmp", {220, 190, 60}},   {"icon_large_supplies.bmp", {160, 110, 60}},
    };
    bool ok = true;
    for (const auto& icon : kIcons) {
        Canvas c(24, 24, {0, 255, 0});
        c.Rect(3, 3, 21, 21, {230, 220, 190});
        c.Rect(5, 5, 19, 19, icon.colour);
        ok = c.SaveAs(std::string("gfx/interface/") + icon.file) && ok;
    }
    return ok;
}
