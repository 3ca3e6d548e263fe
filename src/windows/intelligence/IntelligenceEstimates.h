// What our spies make of a foreign country: the estimate error below full knowledge, the convoy,
// stock and production estimates, and the plate of one of its research projects.
#pragma once
#include <cstdint>

#include "core/LinkedList.h"
#include "core/ObjectId.h"
#include "ui/ListBox.h"

class CCountry;
class CResearchTypeIcon;
class CTechProject;
class CVisual;

/** The factor of estimate i at level L below 10 for seed S: 1 ± 0.05 d, d in 0..10 - L. */
float BlurFactor(int32_t index, int32_t level, int32_t seed);
/** (prime[i mod 26] × seed + 103) mod 100 with a 32-bit wrap and the dividend's sign. */
int32_t BlurRemainder(int32_t index, int32_t seed);
/** The month, the local player's id and the teams of its projects. */
int32_t PlayerBlurSeed();

/** Nothing is written for an id without a country. */
void EstimateConvoyPools(uint32_t country, const int32_t* level, int32_t& transports, int32_t& escorts);
/** Energy, metal, rare materials, oil, supplies, money, manpower. */
void EstimateStockpiles(uint32_t country, const int32_t* level, float out[7]);
/** 0 infantry, 1 mechanized, 2 bombers, 3 fighters, 4 navy, 5 buildings, 6 convoys, 7 upgrades,
 *  8 reinforcements, 9 supplies, 10 consumer goods. */
int32_t EstimateMainProductionCategory(const CCountry& country);
/** The level given instead of the local player's own (tests). */
int32_t EstimateMainProductionCategoryAt(const CCountry& country, int32_t level);
const char* ProductionCategoryKey(int32_t category);
/** A stock as the report shows it: 9999 and more in thousands with "K", else whole. */
int32_t StockShown(float value, const char*& suffix);
void GetProductionCategoryText(int32_t category, char* out, size_t size);

/** One research project of the shown country, shown as far as the detail level allows. */
class CResearchProjectPlate : public CListItem {
public:
    CResearchProjectPlate(const CTechProject* project, int32_t detail);
    ~CResearchProjectPlate() override;
    CResearchProjectPlate(const CResearchProjectPlate&) = delete;
    CResearchProjectPlate& operator=(const CResearchProjectPlate&) = delete;
    int32_t Draw(int32_t argument) override;
    int32_t GetHeight() const override { return 60; }
    int32_t GetWidth() const override { return 220; }
    /** The type of the first icon under the point; the icons are never drawn, only asked. */
    const char* GetTooltipText1(int32_t px, int32_t py) override;
    /** Lines 1..3 as they are drawn now: "?" where the level hides them, empty for nothing. */
    void LinesNow(char line1[128], char line2[128], char line3[128]) const;

    /** One per research type of the team. */
    CLinkedList<CResearchTypeIcon*> icons;
    CObjectId team;
    CVisual* picture = nullptr;
    bool picture_found = false;
    int32_t detail = 0;
};
