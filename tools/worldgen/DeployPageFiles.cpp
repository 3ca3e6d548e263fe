// The pictures and texts of the province list, the sea zone page and the deploy page: the full
// province row's icons, the list's sort buttons, the sea picture with its overlay, the strait
// indicator, and the texts of the three pages.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "BmpWriter.h"

namespace {

using bmpwriter::Canvas;
using bmpwriter::Rgb;

constexpr Rgb kKey{0, 255, 0};
const std::string kDeployDir = "gfx/interface/";

/** A small square icon on the see-through key, `frames` side by side. */
bool RowIcon(const std::string& file, int32_t size, std::vector<Rgb> faces)
{
    Canvas c(size * int32_t(faces.size()), size, kKey);
    for (size_t k = 0; k < faces.size(); ++k) {
        const int32_t x = int32_t(k) * size;
        c.Rect(x + 3, 5, x + size - 3, size - 5, faces[k]);
        c.Outline(x + 3, 5, x + size - 3, size - 5, {30, 30, 30});
    }
    return c.SaveAs(kDeployDir + file);
}

/** A list header sort button: four frames of 24 x 24 with a mark. */
bool ListSortButton(const std::string& file, Rgb mark)
{
    Canvas c(96, 24, {40, 36, 28});
    const Rgb faces[4] = {{84, 80, 62}, {110, 104, 80}, {140, 120, 60}, {90, 90, 90}};
    for (int32_t k = 0; k < 4; ++k) {
        c.Rect(k * 24 + 1, 1, k * 24 + 23, 23, faces[k]);
        c.Rect(k * 24 + 6, 9, k * 24 + 18, 15, mark);
    }
    return c.SaveAs(kDeployDir + file);
}

}  // namespace

bool WriteDeployPagePictures()
{
    bool ok = RowIcon("icon_prov.bmp", 16, {{60, 120, 60}, {170, 60, 50}});
    ok = RowIcon("icon_upgrade.bmp", 16, {{220, 180, 40}}) && ok;
    ok = ListSortButton("button_sort_resources.bmp", {120, 80, 140}) && ok;
    ok = ListSortButton("button_sort_manpower.bmp", {60, 120, 60}) && ok;
    ok = ListSortButton("button_sort_industry.bmp", {200, 170, 80}) && ok;
    ok = ListSortButton("button_sort_combat.bmp", {190, 50, 40}) && ok;
    {
        // The sea picture fills the page's head; the overlay's see-through middle leaves it.
        Canvas c(248, 168, {36, 70, 120});
        for (int32_t y = 12; y < 168; y += 18)
            c.Rect(0, y, 248, y + 2, {60, 100, 150});
        ok = c.SaveAs(kDeployDir + "ill_prov_sea.bmp") && ok;
    }
    {
        Canvas c(248, 168, kKey);
        c.Rect(0, 0, 248, 24, {196, 200, 206});
        c.Outline(0, 0, 248, 168, {20, 24, 30});
        ok = c.SaveAs(kDeployDir + "ill_sea_overlay.bmp") && ok;
    }
    {
        // Frame 0 open (green), frame 1 closed (red).
        Canvas c(64, 32, kKey);
        c.Rect(4, 4, 28, 28, {40, 160, 60});
        c.Rect(36, 4, 60, 28, {190, 40, 40});
        c.Rect(36 + 4, 14, 60 - 4, 18, {240, 240, 240});
        ok = c.SaveAs(kDeployDir + "straits_indicator.bmp") && ok;
    }
    return ok;
}

std::vector<std::pair<const char*, const char*>> DeployPageTextRows()
{
    return {
        {"PSL_OWNED", "Owned and controlled by us."},
        {"PSL_CONTROLLED", "Occupied: we control it, another country owns it."},
        {"PSL_COMBAT", "A battle is being fought here."},
        {"PSL_NODIVS", "Land divisions in the province."},
        {"PSL_IC", "Industrial capacity."},
        {"PRLI_UNIT_IRO", "Sort by land divisions"},
        {"PRLI_FACT_IRO", "Sort by industry"},
        {"PRLI_COMB_IRO", "Battles first"},
        {"PRLI_RESO_IRO", "Sort by resources"},
        {"STRAIT_BLOCKED", "The strait is closed to us by %s.\\n"},
        {"STRAIT_NOT_BLOCKED", "The strait is open to us, held by %s.\\n"},
        {"STRAIT_CONTROLLER", "Commanded from %s.\\n"},
        {"STRAIT_BOS", "Only friends of its holder may pass."},
        {"DEPLOY_TITLE", "Deploy"},
        {"DEPLOY_MULTIPLE_TITLE", "%d %s"},
        {"DEPLOY_MULTIPLE_UNITS_1", "%d unit(s) of %d"},
        {"DEPLOY_MULTIPLE_UNITS_2", "%d units of %d and one of %d"},
        {"DEPLOY_TARGETS", "Into one of our units:"},
        {"DEPLOY_TO_PROV", "Click a province on the map."},
        {"DEPLOY_TO", "Deploy %s into:"},
    };
}
