/*
 * Writes three overviews as columns of text straight to the back buffer: the player's research
 * results, the division models and the brigade models. Each panel clears its lines, sets
 * row_height and places its text through Header and Line, which share a running y by reference: a
 * call draws at y, records the line and moves y down. A first header takes y from the panel's
 * screen position, while the x positions are fixed for each of the two layouts. The values come
 * from the player's country at draw time.
 */
#include "windows/research/TechOverview.h"

#include <cstdio>

#include "combat/CombatEvents.h"
#include "core/TextDB.h"
#include "country/Country.h"
#include "database/UnitDatabase.h"
#include "gamescreen/HumanCountry.h"
#include "graphics/BitmapFont.h"
#include "graphics/Screen.h"
#include "units/Mission.h"
#include "windows/research/TechnologyWindow.h"

namespace {

constexpr const char* kHeaderFont = "eurostilecond14bold.bmp";
constexpr const char* kLineFont = "eurostilecond14.bmp";

// An active type gives its model name after one marker, an inactive one three dashes after
// another; a null name counts as empty. The literals are split because digits directly after \xA7
// would be read as part of the hex escape.
std::string ModelValue(bool active, const char* model)
{
    return active ? std::string("\xA7" "060") + (model ? model : "") : std::string("\xA7" "007---");
}

// A borrowed view of one sorted type table and its count; it copies and frees nothing.
struct TypeList {
    const int32_t* types;
    int32_t count;
};

}  // namespace

// Only decimals == 1 gives a decimal place; other values give none. Multiplied, 0.256 reads 26
// without decimals and 25.6 with one; 40 not multiplied stays 40. The text carries a backslash
// before its percent sign.
std::string OverviewPercent(double value, bool multiply, int32_t decimals)
{
    char text[64];
    std::snprintf(text, sizeof text, decimals == 1 ? "%.1f\\%%" : "%.0f\\%%", multiply ? value * 100.0 : value);
    return text;
}

// Both ends are rounded to whole numbers: 0.1 and 0.75 give 10 <> 75.
std::string OverviewPositioning(double minimum, double maximum)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.0f <> %.0f", minimum * 100.0, maximum * 100.0);
    return text;
}

// With first set, the incoming y is ignored and the header stands 2 pixels below the panel's top;
// otherwise it follows the last line after a gap of 4. Then y moves 13 down, so a panel at y = 100
// gets its header at 102 and its first line at 115.
void COverviewBase::Header(int32_t x, int32_t& y, const char* text, bool first)
{
    CPoint at;
    GetScreenPosition(&at);
    if (first)
        y = at.y + 2;
    else
        y += 4;
    if (CBitmapFont* font = CFontRegistry::GetFont(kHeaderFont))
        font->DrawText(text ? text : "", x, y, CScreen::backBuffer, RgbToPixel16(255, 189, 0));
    // Recorded even without a font, so lines and y come out the same whether or not the text could
    // be drawn.
    lines.push_back({x, y, text ? text : "", "", true});
    y += 13;
}

// The label starts at x and the value ends at valueRight. Null texts become empty ones, and white
// changes only the value's colour.
void COverviewBase::Line(int32_t x, int32_t valueRight, int32_t& y, const char* label, const char* value, bool white)
{
    if (CBitmapFont* font = CFontRegistry::GetFont(kLineFont)) {
        font->DrawText(label ? label : "", x, y, CScreen::backBuffer, RgbToPixel16(255, 255, 255));
        font->DrawTextRight(value ? value : "", valueRight, y, CScreen::backBuffer,
                            white ? RgbToPixel16(255, 255, 255) : RgbToPixel16(208, 232, 248));
    }
    lines.push_back({x, y, label ? label : "", value ? value : "", false});
    // The step is set at the start of each panel's Draw: 12 in the two type overviews, 12 or 11 by
    // layout in the technology overview.
    y += row_height;
}

namespace {

CCountry* OverviewPlayer() { return HumanCountry.get(); }

std::string TypeModel(const CCountry& c, int32_t type, bool brigade)
{
    // The type indexes the country's arrays below, so a number outside 0 to kUnitTypeSlots - 1
    // ends here as dashes.
    if (type < 0 || type >= kUnitTypeSlots)
        return ModelValue(false, nullptr);
    // The name is looked up before ModelValue decides, so the lookup also runs for a type that is
    // not allowed, and its result is then dropped.
    if (brigade)
        return ModelValue(c.allowed_brigades[type] != 0,
                          c.GetBrigadeModelName(uint32_t(type), int16_t(c.GetLatestBrigadeModel(uint32_t(type)))));
    return ModelValue(c.allowed_divisions[type] != 0,
                      c.GetDivisionModelName(uint32_t(type), int16_t(c.GetLatestDivisionModel(uint32_t(type)))));
}

const char* TypeShortName(int32_t type, bool brigade)
{
    const char* name = brigade ? GetBrigadeTypeShortName(type) : GetDivisionTypeShortName(type);
    return name ? name : "";
}

}  // namespace

// The units and brigades overviews share one layout: three columns of land, air and naval types
// while each holds 49 or fewer, else all types in columns of 50, 49 and the rest.
static void DrawTypeOverview(COverviewBase& panel, bool brigade)
{
    CCountry* c = OverviewPlayer();
    const bool large = LargeResearchLayout();
    // Column x is x0 + col * step: 368, 556 and 744 in the normal layout with 8 pixels between
    // columns, 312, 552 and 792 in the large one with 40.
    const int32_t x0 = large ? 312 : 368, step = large ? 240 : 188, width = large ? 200 : 180;
    int32_t y = 0;
    panel.Header(x0, y, TextDB.GetText(brigade ? "TOVV_UNITSB" : "TOVV_UNITS"), true);
    // Without a country the header is still drawn and recorded, but no type lines follow.
    if (!c)
        return;
    // Kept so that each further column starts level with the first, since y has moved down by
    // then.
    const int32_t firstLine = y;
    const TypeList split[3] = {
        brigade ? TypeList{SortedLandBrigadeTypes, ValidLandBrigadeTypes}
                : TypeList{SortedLandDivisionTypes, ValidLandDivisionTypes},
        brigade ? TypeList{SortedAirBrigadeTypes, ValidAirBrigadeTypes}
                : TypeList{SortedAirDivisionTypes, ValidAirDivisionTypes},
        brigade ? TypeList{SortedNavalBrigadeTypes, ValidNavalBrigadeTypes}
                : TypeList{SortedNavalDivisionTypes, ValidNavalDivisionTypes}};
    const TypeList all =
        brigade ? TypeList{SortedBrigadeTypes, ValidBrigadeTypes} : TypeList{SortedDivisionTypes, ValidDivisionTypes};
    // One list longer than 49 is enough to give up the split for all three.
    bool fits = true;
    for (const TypeList& l : split)
        fits = fits && l.count <= 49;
    if (fits) {
        for (int32_t col = 0; col < 3; ++col) {
            y = firstLine;
            const int32_t x = x0 + col * step;
            for (int32_t i = 0; i < split[col].count && i < kUnitTypeSlots; ++i) {
                const int32_t t = split[col].types[i];
                // The string from TypeModel lives until this call ends; Line stores its own copy.
                panel.Line(x, x + width, y, TypeShortName(t, brigade), TypeModel(*c, t, brigade).c_str(), false);
            }
        }
        return;
    }
    int32_t col = 0;
    y = firstLine;
    for (int32_t i = 0; i < all.count && i < kUnitTypeSlots; ++i) {
        const int32_t t = all.types[i];
        const int32_t x = x0 + col * step;
        panel.Line(x, x + width, y, TypeShortName(t, brigade), TypeModel(*c, t, brigade).c_str(), false);
        // The column changes after the line is written: indexes 0 to 49 fill the first, 50 to 98
        // the second and the rest the third, so 120 types give 50, 49 and 21.
        if (i == 49 || i == 98) {
            ++col;
            y = firstLine;
        }
    }
}

int32_t CUnitsOverviewPanel::Draw(int32_t argument)
{
    (void)argument;
    // Without this the recorded lines would pile up from draw to draw.
    lines.clear();
    row_height = 12;
    DrawTypeOverview(*this, false);
    return 0;
}

int32_t CBrigadesOverviewPanel::Draw(int32_t argument)
{
    (void)argument;
    lines.clear();
    row_height = 12;
    DrawTypeOverview(*this, true);
    return 0;
}

// Fills the three columns from left to right and top to bottom. Column 1 is the same in both
// modes; DetailedTechOverview decides what stands at the top of the other two. The order of the
// calls is the layout, because a section begins where the one before it left y.
int32_t CTechOverviewPanel::Draw(int32_t argument)
{
    (void)argument;
    // Cleared before the player check, so without a country no lines of an older draw remain.
    lines.clear();
    CCountry* c = OverviewPlayer();
    if (!c)
        return 0;
    const bool large = LargeResearchLayout();
    const bool detailed = DetailedTechOverview();
    row_height = large ? 12 : 11;
    const int32_t cols[3] = {large ? 312 : 368, large ? 556 : 540, large ? 799 : 739};
    // In the normal layout the first column is 153 wide: its values end at 368 + 153 = 521, before
    // column 2 at 540. A width of 180 would reach 548 and run into it.
    const int32_t rights[3] = {cols[0] + (large ? 200 : 153), cols[1] + (large ? 200 : 180),
                               cols[2] + (large ? 200 : 180)};
    // Takes a fraction and shows whole percents: 0.85 reads 85.
    auto pct = [](double v) { return OverviewPercent(v, true, 0); };
    int32_t y = 0;

    // Column 1.
    int32_t x = cols[0], right = rights[0];
    Header(x, y, TextDB.GetText("TOVV_MISSIONS"), true);
    // Kind 0 is left out. The second limit keeps the index inside the mission kinds if there are
    // fewer than 34.
    for (int32_t k = 1; k <= 33 && k < kMissionKindCount; ++k) {
        const std::string value =
            c->mission_allowed[k] ? "\xA7" "060" + pct(c->mission_efficiency[k]) : std::string(TextDB.GetText("NOTECH"));
        Line(x, right, y, GetMissionKindName(k), value.c_str(), true);
    }
    char number[32];
    // This buffer serves several lines; that works because Line copies the text before the next
    // snprintf overwrites it.
    std::snprintf(number, sizeof number, "\xA7" "060%d", c->GetMaxAmphibious());
    Line(x, right, y, TextDB.GetText("TOVV_MAX_AMPHIB_SIZE"), number, true);
    Header(x, y, TextDB.GetText("TOVV_PROD"), false);
    // Rows appear in table order. Each value is a fraction that pct multiplies by 100, so a value
    // already in percent does not belong here.
    const struct {
        const char* key;
        float value;
    } production[] = {{"TOVV_TCMOD", c->tc_mod},
                      {"TOVV_TCOMOD", c->tc_occupied_mod},
                      {"TOVV_TSE", c->supply_dist_mod},
                      {"TOVV_REPAIR", c->repair_mod},
                      {"TOVV_ETOCOAL", c->energy_to_oil},
                      {"TOVV_PROD_EFF_ENERGY", c->energy_modifier},
                      {"TOVV_PROD_EFF_METAL", c->metal_modifier},
                      {"TOVV_PROD_EFF_RARE_MATERIALS", c->rare_materials_modifier},
                      {"TOVV_PROD_EFF_OIL", c->oil_modifier},
                      {"TOVV_PROD_EFF_IC", c->industrial_modifier},
                      {"TOVV_PROD_EFF_SUPPLIES", c->supply_modifier},
                      {"TOVV_PROD_EFF_MONEY", c->money_modifier},
                      {"TOVV_MANPOWER", c->relative_manpower},
                      {"TOVV_TRICKLEBACK", c->trickleback_mod}};
    for (const auto& p : production)
        Line(x, right, y, TextDB.GetText(p.key), pct(p.value).c_str(), false);

    // Shares y through the reference capture and continues below earlier lines, since its header
    // is not a first one. A type number outside the slots is skipped before it can index the
    // positioning arrays.
    auto positioning = [&](int32_t px, int32_t pr) {
        Header(px, y, TextDB.GetText("TOVV_POSITIONING"), false);
        for (int32_t i = 0; i < ValidNavalDivisionTypes && i < kUnitTypeSlots; ++i) {
            const int32_t t = SortedNavalDivisionTypes[i];
            if (t < 0 || t >= kUnitTypeSlots)
                continue;
            const char* name = GetDivisionTypeName(t);
            Line(px, pr, y, name ? name : "", OverviewPositioning(c->min_positioning[t], c->max_positioning[t]).c_str(),
                 false);
        }
    };
    // The caller says whether this section opens a column: it does so in column 3 of the detailed
    // mode, but follows the brigades in column 2 otherwise.
    auto combatEvents = [&](int32_t px, int32_t pr, bool first) {
        Header(px, y, TextDB.GetText("TOVV_COMEVE"), first);
        for (uint32_t i = 0; i < 7; ++i)
            Line(px, pr, y, GetCombatEventName(i), pct(c->combat_event_chance[i]).c_str(), false);
        Line(px, pr, y, TextDB.GetText("TOVV_HQCOMCHA"), pct(c->sce_frequency).c_str(), false);
    };
    // Its header sets y back to the top, so it must be the first section of a column. All types
    // run down that one column, without the split used by the type overviews.
    auto models = [&](int32_t px, int32_t pr, bool brigade) {
        Header(px, y, TextDB.GetText(brigade ? "TOVV_UNITSB" : "TOVV_UNITS"), true);
        const int32_t* types = brigade ? SortedBrigadeTypes : SortedDivisionTypes;
        const int32_t count = brigade ? ValidBrigadeTypes : ValidDivisionTypes;
        for (int32_t i = 0; i < count && i < kUnitTypeSlots; ++i)
            Line(px, pr, y, TypeShortName(types[i], brigade), TypeModel(*c, types[i], brigade).c_str(), false);
    };

    // Column 2.
    x = cols[1], right = rights[1];
    // The detailed mode drops both model lists: positioning opens column 2 and combat events open
    // column 3. The other mode puts brigades, combat events and positioning in column 2 and
    // divisions in column 3.
    if (detailed) {
        Header(x, y, TextDB.GetText("TOVV_POSITIONING"), true);
        for (int32_t i = 0; i < ValidNavalDivisionTypes && i < kUnitTypeSlots; ++i) {
            const int32_t t = SortedNavalDivisionTypes[i];
            if (t < 0 || t >= kUnitTypeSlots)
                continue;
            const char* name = GetDivisionTypeName(t);
            Line(x, right, y, name ? name : "", OverviewPositioning(c->min_positioning[t], c->max_positioning[t]).c_str(),
                 false);
        }
    } else {
        models(x, right, true);
        combatEvents(x, right, false);
        positioning(x, right);
    }

    // Column 3.
    x = cols[2], right = rights[2];
    if (detailed)
        combatEvents(x, right, true);
    else
        models(x, right, false);
    // Not a first header, so it continues below whichever section opened column 3.
    Header(x, y, TextDB.GetText("TOVV_MISCMIL"), false);
    const char* yes = TextDB.GetText("YESTECH");
    const char* no = TextDB.GetText("NOTECH");
    Line(x, right, y, TextDB.GetText("TOVV_DIGIN"), c->allow_dig_in ? yes : no, false);
    std::snprintf(number, sizeof number, "%.1f", double(c->max_dig_in_level));
    Line(x, right, y, TextDB.GetText("TOVV_DIG_IN_MAX_LEVEL"), number, false);
    std::snprintf(number, sizeof number, "%.1f", double(c->daily_dig_in_increase));
    Line(x, right, y, TextDB.GetText("TOVV_DIG_IN_DAILY_INCREASE"), number, false);
    Line(x, right, y, TextDB.GetText("TOVV_MISNUKE"), c->nuclear_carrier ? yes : no, false);
    const struct {
        const char* key;
        float value;
    } military[] = {{"TOVV_AAEFF", c->AA_efficiency},     {"TOVV_RADAR", c->radar_eff},
                    {"TOVV_ATTR", c->attrition_mod},      {"TOVV_HQESE", c->hq_supply_eff},
                    {"TOVV_GDEF", c->ground_def_eff},     {"TOVV_CDEF", c->convoy_def_eff},
                    {"TOVV_LFEF", c->land_fort_eff},      {"TOVV_CFEF", c->coast_fort_eff}};
    for (const auto& m : military)
        Line(x, right, y, TextDB.GetText(m.key), pct(m.value).c_str(), false);
    Header(x, y, TextDB.GetText("TOVV_INTEL"), false);
    // The two intelligence values are printed without the factor 100. The research modifier below
    // is multiplied and keeps one decimal, so 1.25 reads 125.0.
    Line(x, right, y, TextDB.GetText("TOVV_FRINT"), OverviewPercent(c->intelligence, false, 0).c_str(), false);
    Line(x, right, y, TextDB.GetText("TOVV_ENINT"), OverviewPercent(c->enemy_intelligence, false, 0).c_str(), false);
    Line(x, right, y, TextDB.GetText("TOVV_RESMOD"), OverviewPercent(c->research_mod, true, 1).c_str(), false);
    return 0;
}
