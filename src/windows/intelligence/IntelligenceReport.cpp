// The mission list, the spy report and the research plates of the intelligence page, and the
// estimates they show.
#include <cstdio>
#include <cstring>
#include <string>

#include "core/Format.h"
#include "core/ModFolder.h"
#include "core/ObjectRegistry.h"
#include "core/Rounding.h"
#include "core/TextDB.h"
#include "country/Country.h"
#include "country/CountryPictures.h"
#include "country/CountryTable.h"
#include "country/ResourceIndex.h"
#include "country/diplomacy/Alliance.h"
#include "country/diplomacy/Diplomacy.h"
#include "country/diplomacy/DiplomaticCosts.h"
#include "database/TechTeam.h"
#include "database/UnitDatabase.h"
#include "engine/GameTimer.h"
#include "gamescreen/HumanCountry.h"
#include "graphics/BitmapFont.h"
#include "graphics/Palette.h"
#include "graphics/Screen.h"
#include "map/Province.h"
#include "platform/Files.h"
#include "units/Development.h"
#include "units/Division.h"
#include "units/Leader.h"
#include "units/Unit.h"
#include "windows/intelligence/IntelligenceEstimates.h"
#include "windows/intelligence/IntelligenceWindow.h"
#include "windows/intelligence/SpyActionDialog.h"
#include "windows/research/ResearchRows.h"
#include "windows/units/ProvinceGroupRows.h"

namespace {

// These are the first 26 primes. The estimates index them modulo 26, so changing the order or
// length changes the blurred figures.
const int32_t kBlurPrimes[26] = {2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37, 41,
                                 43, 47, 53, 59, 61, 67, 71, 73, 79, 83, 89, 97, 101};

// An id past the table gives null, and so does an empty slot, so callers test the result.
CCountry* ReportCountryAt(uint32_t id) { return id < uint32_t(kCountryTableSize) ? CountryTable[id] : nullptr; }

/** The sum of the team ids of a country's projects that have a team. */
int32_t TeamSum(const CCountry& country)
{
    // The sum is unsigned so that large team ids wrap instead of overflowing a signed integer.
    uint32_t sum = 0;
    for (auto* n = country.research_projects.head; n; n = n->next)
        if (n->value && n->value->team)
            sum += n->value->team->GetId().id;
    return int32_t(sum);
}

/** prime × seed + 103 on 32 bits, wrapping as the two's complement does. */
int32_t WrappedProduct(int32_t prime, int32_t seed)
{
    // The arithmetic is unsigned because signed overflow would be undefined. A wrapped result can
    // come back negative, and % then keeps that sign.
    return int32_t(uint32_t(prime) * uint32_t(seed) + 103u);
}

void DeleteReportRows(CListBox* list)
{
    if (!list)
        return;
    list->DeleteRows();
}

// The index is the mission code, which also goes to CanStartSpyAction and CSpyActionRow, so the
// order must match those codes.
const char* const kSpyMissionNames[11] = {"SPY_STEAL_TECH",        "SPY_MINISTER_ASSASSINATION", "SPY_SMEAR_CAMPAIGN",
                                          "SPY_COUP",              "SPY_SABOTAGE_INDUSTRY",      "SPY_NUCLEAR_SABOTAGE",
                                          "SPY_FOUND_PARTISANS",   "SPY_MASSMEDIA",              "SPY_DISRUPT_TECHTEAM",
                                          "SPY_INCREASE_INTELLIGENCE_FOUNDING", "SPY_COUNTER_ESPIONAGE"};

}  // namespace

// --- The estimate error ---

int32_t BlurRemainder(int32_t index, int32_t seed)
{
    // The second modulo brings negative indices into range: -1 becomes 25.
    const int32_t i = ((index % 26) + 26) % 26;
    return WrappedProduct(kBlurPrimes[i], seed) % 100;
}

// Worked example with index 0, level 3, seed 7: the prime at 10 is 31, 31 × 7 + 103 = 320, so r =
// 20. Then d = 7 - 20 % 8 = 3, and since 20 is below 50 the factor is 0.85. Index 1 takes prime
// 37, giving r = 62, d = 1 and 1.05.
float BlurFactor(int32_t index, int32_t level, int32_t seed)
{
    // Full knowledge returns early, which also keeps the divisor 11 - level from reaching zero
    // below.
    if (level >= 10)
        return 1.0f;
    const int32_t r = BlurRemainder(index + 10, seed);
    const int32_t d = (10 - level) - (r % (11 - level));
    return r < 50 ? 1.0f - 0.05f * float(d) : 1.0f + 0.05f * float(d);
}

// The seed stays the same until the month or the player's set of teams changes, so an estimate
// does not flicker when the page is redrawn. Without a local player it is 0.
int32_t PlayerBlurSeed()
{
    const CCountry* player = HumanCountry.get();
    if (!player)
        return 0;
    return int32_t(uint32_t(Today().month) + player->GetIndex() + uint32_t(TeamSum(*player)));
}

void EstimateConvoyPools(uint32_t country, const int32_t* level, int32_t& transports, int32_t& escorts)
{
    // The outputs keep the caller's values here, which is why BuildReport sets them to 0
    // beforehand.
    if (!ReportCountryAt(country))
        return;
    transports = GetTotalTransports(country);
    escorts = GetTotalEscorts(country);
    // A null level means exact figures, as does a level of 10 or more.
    if (level && *level < 10) {
        const int32_t seed = PlayerBlurSeed();
        // The cast drops the fraction: 45 transports at factor 0.85 are 38.25 and show as 38.
        // Escorts use index 1, so the two errors can differ.
        transports = int32_t(float(transports) * BlurFactor(0, *level, seed));
        escorts = int32_t(float(escorts) * BlurFactor(1, *level, seed));
    }
}

void EstimateStockpiles(uint32_t country, const int32_t* level, float out[7])
{
    const CCountry* c = ReportCountryAt(country);
    if (!c)
        return;
    // The order must match kStockNames in BuildReport, which pairs names and values by position.
    const float values[7] = {c->GetStockpile(kResourceEnergy), c->GetStockpile(kResourceMetal),
                             c->GetStockpile(kResourceRareMaterials), c->GetStockpile(kResourceOil),
                             c->GetStockpile(kResourceSupplies), c->GetStockpile(kResourceMoney), c->manpower};
    const int32_t seed = PlayerBlurSeed();
    for (int32_t i = 0; i < 7; ++i)
        out[i] = level && *level < 10 ? values[i] * BlurFactor(i, *level, seed) : values[i];
}

int32_t EstimateMainProductionCategoryAt(const CCountry& country, int32_t level)
{
    const int32_t seed = PlayerBlurSeed();
    // This is a local copy, so the blur below never touches the country's real shares.
    float shares[5] = {country.consumer, country.production, country.supply, country.reinforcement, country.upgrading};
    if (level < 10)
        for (int32_t i = 0; i < 5; ++i)
            shares[i] *= BlurFactor(i, level, seed);
    // The test uses the blurred production share, so the error can decide the branch: a true 0.21
    // at factor 0.85 is 0.1785 and production orders are then ignored.
    if (shares[1] < 0.2f) {
        // Consumer goods, supplies, reinforcement, upgrade: a later one only when strictly more.
        const int32_t order[4] = {0, 2, 3, 4};
        // Indexed like shares. Entry 1 is a filler, because the search order leaves the production
        // share out.
        const int32_t category[5] = {10, 0, 9, 8, 7};
        int32_t best = 0;
        for (int32_t k : order)
            if (shares[k] > shares[best])
                best = k;
        return category[best];
    }
    // Infantry, mechanized, fighters, bombers, navy, buildings, convoys.
    float sums[7] = {};
    for (auto* n = country.production_queue.head; n; n = n->next) {
        const CDevelopment* order = n->value;
        if (!order)
            continue;
        // Clamping the rate to 0..1 makes a negative rate count as nothing and an overfunded order
        // count at its full cost at most. Cost 8 at rate 0.5 adds 4.
        const float funded = order->rate < 0.0f ? 0.0f : (order->rate > 1.0f ? 1.0f : order->rate);
        const float daily = order->cost * funded;
        if (const auto* division = dynamic_cast<const CDivisionDevelopment*>(order)) {
            const uint32_t t = division->division_type;
            // The specific types are tested before the general land and air tests, so that they
            // reach their own sums and not the infantry or bomber one.
            if (t == 3 || t == 4 || t == 5)
                sums[1] += daily;
            else if (division->IsLandType())
                sums[0] += daily;
            else if (t == 12 || t == 13)
                sums[2] += daily;
            else if (division->IsAirType())
                sums[3] += daily;
            else if (division->IsNavalType())
                sums[4] += daily;
        } else if (const auto* brigade = dynamic_cast<const CBrigadeDevelopment*>(order)) {
            // An order without funding adds nothing, so the kind lookup is skipped.
            if (!(funded > 0.0f))
                continue;
            // The bounds check keeps an unknown brigade type from reading past BrigadeKinds; it
            // counts as kind 1. Kind 0 goes to infantry, kind 2 to navy, and other kinds to the
            // fighter sum.
            const int32_t kind = brigade->brigade_type < uint32_t(kUnitTypeSlots) ? BrigadeKinds[brigade->brigade_type] : 1;
            sums[kind == 0 ? 0 : kind == 2 ? 4 : 2] += daily;
        } else if (order->IsProvinceOrder()) {
            sums[5] += daily;
        } else if (order->IsConvoyOrder()) {
            sums[6] += daily;
        }
    }
    if (level < 10)
        for (int32_t i = 0; i < 7; ++i)
            sums[i] *= BlurFactor(i, level, seed);
    // Translates sum positions into the category numbers of the header. Positions 2 and 3 swap,
    // because the sums hold fighters before bombers and the categories run the other way.
    const int32_t category[7] = {0, 1, 3, 2, 4, 5, 6};
    // On a tie the earlier sum wins, so an empty queue, with all sums at zero, reports category 0,
    // infantry.
    int32_t best = 0;
    for (int32_t i = 1; i < 7; ++i)
        if (sums[i] > sums[best])
            best = i;
    return category[best];
}

int32_t EstimateMainProductionCategory(const CCountry& country)
{
    const CCountry* player = HumanCountry.get();
    // Without a local player the level is 0, where the error range is widest.
    const int32_t level = player ? player->GetIntelligenceLevel(country.GetIndex(), 0, 0) : 0;
    return EstimateMainProductionCategoryAt(country, level);
}

int32_t StockShown(float value, const char*& suffix)
{
    // The threshold is tested before rounding: 9998.6 shows as 9999 without a suffix, while 9999
    // becomes 9.999 and shows as 10 with "K". The suffix points to a string literal, so the caller
    // must not free it.
    const bool thousands = value >= 9999.0f;
    suffix = thousands ? "K" : "";
    return int32_t(RoundHalfEven(thousands ? double(value * 0.001f) : double(value)));
}

const char* ProductionCategoryKey(int32_t category)
{
    static const char* const kKeys[10] = {"SPY_PRODINF",  "SPY_PRODMECH", "SPY_PRODBOMBER",   "SPY_PRODFIGHTER",
                                          "SPY_PRODNAVY", "SPY_PRODPROV", "SPY_PRODCONVOY",   "SPY_PRODUPGRADE",
                                          "SPY_PRODREINFORCE", "SPY_PRODSUP"};
    // Category 10 and any number out of range share the consumer goods key.
    return category >= 0 && category < 10 ? kKeys[category] : "SPY_PRODCG";
}

void GetProductionCategoryText(int32_t category, char* out, size_t size)
{
    if (!out || size == 0)
        return;
    // The text goes through "%s" so that a percent sign in it is not read as a format; text that
    // is too long is cut and still terminated.
    std::snprintf(out, size, "%s", TextDB.GetText(ProductionCategoryKey(category)));
}

// --- The research plate ---

CResearchProjectPlate::CResearchProjectPlate(const CTechProject* project, int32_t level) : detail(level)
{
    // The placeholder is created first, so picture is set even without a project or team, and Draw
    // can use it without a null test.
    picture = new CVisual("gfx\\interface\\tech\\team_noimage.bmp");
    if (project && project->team) {
        team = project->team->GetId();
        // The picture appears from detail 3, the same step at which LinesNow reveals the team's
        // name. The name becomes part of a path, so it must pass IsPlainNamePart first.
        if (detail > 2 && project->team->picture[0] != '\0' && IsPlainNamePart(project->team->picture)) {
            char name[160];
            std::snprintf(name, sizeof name, "gfx\\interface\\pics\\%s.bmp", project->team->picture);
            bool found = false;
            // The mod folder is tried before the base folder. Opening the file merely proves that
            // it exists; SetImageByName later gets the name without the mod prefix.
            if (ModFolder[0] != '\0') {
                const std::string modPath = std::string(ModFolder) + "\\" + name;
                if (FILE* f = plat::OpenFile(modPath.c_str(), "rb")) {
                    std::fclose(f);
                    found = true;
                }
            }
            if (!found)
                if (FILE* f = plat::OpenFile(name, "rb")) {
                    std::fclose(f);
                    found = true;
                }
            // If neither folder has the file, the placeholder stays and picture_found remains
            // false.
            if (found) {
                picture->SetImageByName(name);
                picture->SetPalette(::GetPalette("leader_minister_palette.bmp"));
                picture_found = true;
            }
        }
        // The icons do not depend on the detail level. The plate owns them and deletes them in its
        // destructor.
        for (int32_t t = 0; t < kResearchTypeCount; ++t)
            if (project->team->HasResearchType(t))
                icons.AddTail(new CResearchTypeIcon(t, false));
    }
    // Set after the image is chosen, so it covers the placeholder and the team's picture alike.
    picture->zoom_shift = 1;
}

CResearchProjectPlate::~CResearchProjectPlate()
{
    // The list stores plain pointers, so the icons are deleted before RemoveAll drops the nodes.
    // This ownership is also why the plate cannot be copied.
    for (auto* n = icons.head; n; n = n->next)
        delete n->value;
    icons.RemoveAll();
    delete picture;
}

const char* CResearchProjectPlate::GetTooltipText1(int32_t px, int32_t py)
{
    for (auto* n = icons.head; n; n = n->next)
        if (n->value->HitTestPixel(px, py))
            return n->value->GetTooltipText(px, py);
    return nullptr;
}

void CResearchProjectPlate::LinesNow(char line1[128], char line2[128], char line3[128]) const
{
    line1[0] = line2[0] = line3[0] = '\0';
    // The team is looked up by id on each call instead of through a stored pointer, so a team that
    // no longer exists yields null. The lines therefore follow the team's present project, which
    // may differ from the one given to the constructor.
    const auto* t = dynamic_cast<const CTechTeam*>(FindDynamicObject(team));
    if (detail > 2)
        std::snprintf(line1, 128, "%s", t && t->GetName() ? t->GetName() : "");
    else
        std::snprintf(line1, 128, "?");
    const CTechProject* current = t ? t->project : nullptr;
    // The three lines open at different steps. Detail 4 gives the name, an empty second line and
    // "?" for progress; detail 7 adds the application; progress needs 9 or more.
    if (detail > 5) {
        if (current && current->application)
            std::snprintf(line2, 128, "%s", current->application->GetName() ? current->application->GetName() : "");
        else
            std::snprintf(line2, 128, "?");
    }
    if (detail > 8) {
        // The percentage is truncated, so 0.456 shows as 45. Without a current project the line
        // stays empty.
        if (current)
            std::snprintf(line3, 128, "%d %% ", int32_t(current->GetCompletion() * 100.0f));
    } else {
        std::snprintf(line3, 128, "?");
    }
}

int32_t CResearchProjectPlate::Draw(int32_t argument)
{
    (void)argument;
    picture->SetTarget(CScreen::backBuffer);
    picture->DrawAt(x, y + 4);
    char lines[3][128];
    LinesNow(lines[0], lines[1], lines[2]);
    CBitmapFont* bold = CFontRegistry::GetFont("eurostilecond14bold.bmp");
    CBitmapFont* regular = CFontRegistry::GetFont("eurostilecond14.bmp");
    const uint16_t orange = RgbToPixel16(255, 189, 0);
    const uint16_t white = RgbToPixel16(255, 255, 255);
    const int32_t ys[3] = {y + 4, y + 14, y + 28};
    for (int32_t i = 0; i < 3; ++i) {
        if (lines[i][0] == '\0')
            continue;
        // White regular type is reserved for a known second line. A "?" there is drawn bold and
        // orange like the other two lines.
        const bool plain = i == 1 && std::strcmp(lines[i], "?") != 0;
        CBitmapFont* font = plain ? regular : bold;
        // A font that could not be found leaves out the text but not the rest of the plate.
        if (font)
            font->DrawTextAlt(lines[i], x + 60, ys[i], CScreen::backBuffer, plain ? white : orange);
    }
    return 0;
}

// --- The page's lists ---

void CIntelligenceWindow::RefillResearchPlates()
{
    // Cleared before the early return, so that the counts of a previously shown country do not
    // remain when nothing is selected.
    for (uint32_t& n : estimates.unitCounts)
        n = 0;
    CCountry* shown = GetSelectedCountry();
    CCountry* player = owner;
    if (!shown || !research_plates || !player)
        return;
    research_plates->ForgetSelection();
    DeleteReportRows(research_plates);
    const uint32_t self = player->GetIndex();
    const uint32_t id = shown->GetIndex();
    const bool insight = shown->IsFriendly(self) || shown->military_control[self] != 0 ||
                         (player->GetDiplomacy() && player->GetDiplomacy()->HasMilitaryAccess(id));
    // Unlike PlayerBlurSeed, this seed takes the id and teams of the shown country, so the plates
    // vary with that country's research.
    const int32_t seed = int32_t(uint32_t(Today().month) + id + uint32_t(TeamSum(*shown)));
    // The counter also advances over projects that are skipped, so a plate's error depends on its
    // position in the country's list.
    int32_t k = 5;
    for (auto* n = shown->research_projects.head; n; n = n->next, ++k) {
        const CTechProject* project = n->value;
        if (!project || !project->team)
            continue;
        const int32_t r = WrappedProduct(kBlurPrimes[k % 26], seed) % 100;
        // The remainder can lift a plate a few steps above the real level. With r = 62 and level
        // 3, v is 62 % 4 + 3 = 5, which reveals the name but not yet the application.
        int32_t v = r % 4 + player->GetIntelligenceLevel(id, 0, 0);
        // Later cases override the estimate: insight gives full detail, no espionage chance under
        // fog of war hides everything, and the player's own country is fully shown regardless of
        // both.
        if (insight)
            v = 100;
        else if (player->GetEspionageChance(12, int32_t(id)) == 0 && FogOfWar)
            v = -100;
        if (shown == player)
            v = 100;
        research_plates->AddTail(new CResearchProjectPlate(project, v));
        research_plates->ScrollToTop();
    }
    for (auto* n = shown->units.head; n; n = n->next)
        if (const CUnit* unit = n->value)
            for (uint32_t t = 0; t < 31; ++t)
                estimates.unitCounts[t] += uint32_t(unit->CountDivisionsOfType(t, true));
    // Pool divisions are added to those counted in units. Dormant ones and stand-alone brigades
    // are left out, and the type is checked because it indexes a 31-entry array.
    for (auto* n = shown->division_pool.head; n; n = n->next) {
        const CDivision* d = n->value;
        if (!d || d->flags[kFlagDormant] || d->IsStandAloneBrigade())
            continue;
        const int32_t t = d->base_type;
        if (t >= 0 && t <= 30)
            ++estimates.unitCounts[t];
    }
    const int32_t landAir = player->GetIntelligenceLevel(id, 1, 0);
    const int32_t naval = player->GetIntelligenceLevel(id, 0, 1);
    const int32_t playerSeed = PlayerBlurSeed();
    for (int32_t t = 0; t < 31; ++t) {
        // Types 0 to 20 take the land and air level, 21 to 30 the naval one.
        estimates.unitLevels[t] = uint32_t(insight ? 100 : t < 21 ? landAir : naval);
        // The level is stored unsigned, so it is cast back before comparing; otherwise a negative
        // level would look huge and skip the blur. 17 divisions at factor 0.85 become 14.
        if (int32_t(estimates.unitLevels[t]) < 10)
            estimates.unitCounts[t] =
                uint32_t(int32_t(float(estimates.unitCounts[t]) * BlurFactor(t, int32_t(estimates.unitLevels[t]), playerSeed)));
    }
}

void CIntelligenceWindow::RefillSpyReport()
{
    // The missions are removed before the null test, so the list is empty when no country is
    // selected.
    DeleteReportRows(mission_list);
    CCountry* shown = GetSelectedCountry();
    CCountry* player = owner;
    if (!shown || !player)
        return;
    const uint32_t id = shown->GetIndex();
    // A row is added whether or not the mission can start now; the result of CanStartSpyAction is
    // handed to the row.
    auto add = [&](uint32_t code) {
        mission_list->AddTail(new CSpyActionRow(code, TextDB.GetText(kSpyMissionNames[code]), id,
                                                player->CanStartSpyAction(int32_t(code), 0, id, player), mission_list));
    };
    if (shown != player) {
        for (uint32_t code = 0; code <= 8; ++code)
            add(code);
    } else {
        // At home the two missions depend on the number of spies: with none only code 9 is
        // offered, with 1 to 19 both, and from 20 only code 10.
        const uint32_t atHome = player->GetSpiesIn(player->GetIndex());
        if (atHome < 20)
            add(9);
        if (atHome > 0)
            add(10);
    }
    mission_list->ScrollToTop();
    mission_list->ForgetSelection();

    // The dialog is deleted with the old rows, and the pointer is cleared so that a later refill
    // does not delete it twice.
    delete mission_dialog;
    mission_dialog = nullptr;
    DeleteReportRows(report_list);
    DeleteReportRows(notice_list);
    report_list->ScrollToTop();
    notice_list->ScrollToTop();
    // These vectors hold the texts shown in the two lists, so they are emptied together with them.
    report_texts.clear();
    notice_texts.clear();
    const uint16_t white = RgbToPixel16(255, 255, 255);
    // The own country gets exact figures in one notice and no report.
    if (shown == player) {
        char text[512];
        FormatText(text, sizeof text, TextDB.GetText("SPY_OWNCOUNTRY"), double(player->GetEspionageStrength()),
                   double(player->GetCounterEspionage()), int32_t(player->GetSpiesIn(player->GetIndex())),
                   double(player->GetSpyUpkeep()));
        notice_list->AddWrappedTextColored(text, white);
        notice_texts.push_back(text);
        return;
    }
    const uint32_t self = player->GetIndex();
    const CAlliance* alliance = player->GetAlliance();
    // This test is wider than the one for the research plates: alliance membership and a master
    // relation in either direction count here too.
    const bool insight = (alliance && alliance->IsMember(id)) || MasterIdOf(shown) == self ||
                         MasterIdOf(player) == id || shown->IsFriendly(self) || shown->military_control[self] != 0 ||
                         (player->GetDiplomacy() && player->GetDiplomacy()->HasMilitaryAccess(id));
    // All three conditions must hold. With insight or without fog of war the report is built even
    // when the espionage chance is 0.
    if (player->GetEspionageChance(12, int32_t(id)) == 0 && !insight && FogOfWar) {
        notice_list->AddWrappedTextColored(TextDB.GetText("SPY_NOSPIES"), white);
        notice_texts.push_back(TextDB.GetText("SPY_NOSPIES"));
        return;
    }
    BuildReport(*player, *shown);
    report_list->ScrollToTop();
    report_list->ForgetSelection();
}

// The unit figures come from estimates, which RefillResearchPlates fills and blurs. It must have
// run for the same country first, or the force lines show old or zero counts.
void CIntelligenceWindow::BuildReport(CCountry& player, CCountry& shown)
{
    const uint32_t id = shown.GetIndex();
    // The first level governs production and stocks, the second the convoys; the force lines use
    // the levels stored in estimates.
    const int32_t levelA = player.GetIntelligenceLevel(id, 0, 0);
    const int32_t levelB = player.GetIntelligenceLevel(id, 0, 1);
    auto level = [](SpyEstimate kind, int32_t l) { return CSidebarWindow::GetSpyEstimateText(kind, l); };
    // The text goes to the list and to report_texts, but a spacer goes to the list alone, so row
    // numbers and text indices do not match.
    auto addLine = [&](const std::string& text, bool spacer, bool inWhite) {
        if (inWhite)
            report_list->AddWrappedTextColored(text.c_str(), RgbToPixel16(255, 255, 255));
        else
            report_list->AddWrappedText(text.c_str());
        report_texts.push_back(text);
        if (spacer)
            report_list->AddTail(new CSpacerRow(6));
    };
    char a[512], b[512], c[512];
    // Line 1: both percentages, always in the plainest wording.
    FormatText(a, sizeof a, level(SpyEstimate::TheirSpies, -10), player.GetEspionageChance(12, int32_t(id)));
    // The second percentage swaps the roles and asks for the shown country's chance against the
    // player.
    FormatText(b, sizeof b, level(SpyEstimate::OwnSpies, -10), shown.GetEspionageChance(12, int32_t(player.GetIndex())));
    addLine(std::string(a) + b, true, true);
    // Line 2: the main production.
    char category[256];
    GetProductionCategoryText(EstimateMainProductionCategory(shown), category, sizeof category);
    FormatText(a, sizeof a, level(SpyEstimate::IndustryExtent, levelA), category);
    addLine(a, true, false);
    // Line 3: convoys.
    int32_t transports = 0, escorts = 0;
    EstimateConvoyPools(id, &levelB, transports, escorts);
    FormatText(a, sizeof a, level(SpyEstimate::Convoy, levelB), transports, escorts);
    addLine(a, true, false);
    // Line 4: the stocks; 9999 and more in thousands.
    float stocks[7] = {};
    EstimateStockpiles(id, &levelA, stocks);
    static const char* const kStockNames[7] = {"RESOURCE_ENERGY", "RESOURCE_METAL",  "RESOURCE_RARE_MATERIALS",
                                               "RESOURCE_OIL",    "RESOURCE_SUPPLY", "RESOURCE_MONEY",
                                               "RESOURCE_MANPOWER"};
    // Three arguments per stock: number, suffix and name. Stock 2, rare materials, fills entries 6
    // to 8, and the resource text must take them in this order.
    FormatArg args[21];
    int32_t numbers[7];
    for (int32_t i = 0; i < 7; ++i) {
        const char* suffix = "";
        numbers[i] = StockShown(stocks[i], suffix);
        args[3 * i] = formatdetail::Make(numbers[i]);
        args[3 * i + 1] = formatdetail::Make(suffix);
        args[3 * i + 2] = formatdetail::Make(TextDB.GetText(kStockNames[i]));
    }
    FormatTextArgs(a, sizeof a, level(SpyEstimate::Resources, levelA), args, 21);
    addLine(a, true, false);
    const uint32_t* n = estimates.unitCounts;
    // The stored levels are unsigned. Copying them to signed integers keeps the averages below
    // right when a level is negative.
    int32_t lv[31];
    for (int32_t t = 0; t < 31; ++t)
        lv[t] = int32_t(estimates.unitLevels[t]);
    // Line 5: land forces.
    FormatText(a, sizeof a, level(SpyEstimate::Infantry, ((lv[6] + lv[7] + lv[8]) / 3 + lv[2] / 2 + lv[11] + lv[9] + lv[1] + lv[0]) / 5),
               int32_t(n[0] + n[1] + n[2] + n[6] + n[7] + n[8] + n[9] + n[11]));
    FormatText(b, sizeof b, level(SpyEstimate::Armour, (lv[3] + lv[4] + lv[5]) / 3), int32_t(n[3] + n[4] + n[5]));
    // The wording is the same at all levels, but the count may still carry the estimate error.
    FormatText(c, sizeof c, TextDB.GetText("SPY_HQ_ALL_LEVELS"), int32_t(n[10]));
    addLine(std::string(a) + b + c, true, false);
    // Line 6: air forces.
    FormatText(a, sizeof a, level(SpyEstimate::Fighter, (lv[12] + lv[13]) / 2), int32_t(n[12] + n[13]));
    FormatText(b, sizeof b, level(SpyEstimate::Bomber, (lv[14] + lv[15] + lv[16] + lv[17]) / 4),
               int32_t(n[14] + n[15] + n[16] + n[17]));
    addLine(std::string(a) + b, true, false);
    // Line 7: naval forces.
    const int32_t navalLevel = (lv[21] + lv[24] + lv[26] + lv[27]) / 4;
    // The naval types get one common level in RefillResearchPlates, so the average of four equals
    // that level. The counts are passed as types 21, 26 and 24, and the text must expect this
    // order.
    FormatText(a, sizeof a, level(SpyEstimate::Ship, navalLevel), int32_t(n[21]), int32_t(n[26]), int32_t(n[24]));
    FormatText(b, sizeof b, TextDB.GetText("SPY_SUBMARINES_AND_TRANSPORTS_ALL_LEVELS"), int32_t(n[28] + n[29]),
               int32_t(n[30]));
    FormatText(c, sizeof c, level(SpyEstimate::SmallShip, navalLevel), int32_t(n[22] + n[23] + n[25] + n[27]));
    addLine(std::string(a) + b + c, true, false);
    // Line 8: the best commander of the land units it controls.
    CLeader* best = nullptr;
    CUnit* commanded = nullptr;
    for (auto* u = shown.units.head; u; u = u->next) {
        CUnit* unit = u->value;
        // Units controlled by another country are passed over, even though they stand in this
        // country's list.
        if (!unit || !unit->IsLandUnit() || unit->GetController() != &shown)
            continue;
        CLeader* leader = unit->GetLeader();
        if (!leader)
            continue;
        // A lower rank number wins, and skill matters just between equal ranks: rank 1 with skill
        // 2 beats rank 2 with skill 5. On a full tie the first one found stays.
        if (!best || leader->rank < best->rank || (leader->rank == best->rank && leader->skill > best->skill)) {
            best = leader;
            commanded = unit;
        }
    }
    // Without a commanded land unit the report ends after the naval line.
    if (best && commanded) {
        const CProvince* p = commanded->GetProvince();
        // A unit without a province, or in the one with identifier 0, is reported at the capital.
        // If there is no capital either, the name is left empty.
        if (!p || p->identifier == 0)
            p = shown.GetCapitalProvince();
        const char* province = p ? p->GetName() : "";
        FormatText(a, sizeof a, TextDB.GetText("BESTLEADER_SPY_INFO"), best->GetRankName(),
                   best->name.c_str(), province ? province : "");
        addLine(a, false, false);
    }
}
