/*
 * Turns the raw float settings, held as one block per section, into the typed values, integers and
 * switches the game reads. A rule table drives most of the work: each row names a section, a range
 * of positions and a conversion, and the result lands at the same position in the derived section.
 * Settings that depend on each other or need special limits are then worked out by hand, after the
 * table pass, so their results win over a row's. Small lookups by section and a random helper
 * complete it.
 */
#include "database/MiscConstants.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "core/Log.h"
#include "platform/Random.h"

CGameConstants GameConstants;

namespace {

// Indexed by the numeric value of MiscSection, so the order here must follow the enum.
const char* const kSectionNames[kMiscSectionCount] = {
    "economy", "intelligence", "diplomacy", "combat", "research", "trade",
    "ai", "mod", "mission", "map", "country"};

// Drops the section's size from the type, so that one Apply serves them all. The members point
// into the section itself: writing through a view changes the constants, and the view must not
// outlive them.
struct DerivedView {
    float* value;
    int32_t* integer;
    uint8_t* on;
    uint8_t* on2;
    int size;
};

template <int N>
DerivedView View(CMiscDerived<N>& d) {
    return {d.value, d.integer, d.on, d.on2, N};
}

DerivedView ViewOf(CGameConstants& c, MiscSection s) {
    switch (s) {
        case MiscSection::Economy: return View(c.economy);
        case MiscSection::Intelligence: return View(c.intelligence);
        case MiscSection::Diplomacy: return View(c.diplomacy);
        case MiscSection::Combat: return View(c.combat);
        case MiscSection::Research: return View(c.research);
        case MiscSection::Trade: return View(c.trade);
        case MiscSection::Ai: return View(c.ai);
        case MiscSection::Mod: return View(c.mod);
        case MiscSection::Mission: return View(c.mission);
        case MiscSection::Map: return View(c.map);
        default: return View(c.country);
    }
}

int32_t Clamp(int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : (v > hi ? hi : v); }

// Saturates, because adding 1 to INT32_MAX would overflow.
int32_t Plus1(int32_t v) { return v == INT32_MAX ? v : v + 1; }

// Converts one raw value and stores it at position p without a bounds check; the caller keeps p
// inside the section.
void Apply(const MiscRuleRow& row, float v, DerivedView& d, int p) {
    switch (row.rule) {
        case MiscRule::Float: d.value[p] = v; break;
        case MiscRule::FloatX100: d.value[p] = v * 100.0f; break;
        case MiscRule::FloatX001: d.value[p] = v * 0.01f; break;
        case MiscRule::FloatPlus1: d.value[p] = v + 1.0f; break;
        case MiscRule::FloatOfInt: d.value[p] = static_cast<float>(MiscTruncate(v)); break;
        case MiscRule::FloatOfIntClamp100:
            d.value[p] = static_cast<float>(Clamp(MiscTruncate(v), 0, 100));
            break;
        case MiscRule::FloatPositive: d.value[p] = v <= 0.0f ? 0.0f : v; break;
        case MiscRule::FloatAbs: d.value[p] = std::fabs(v); break;
        case MiscRule::FloatUnitOrOne: d.value[p] = (v < 0.0f || v > 1.0f) ? 1.0f : v; break;
        case MiscRule::Int: d.integer[p] = MiscTruncate(v); break;
        case MiscRule::IntPlus1: d.integer[p] = Plus1(MiscTruncate(v)); break;
        case MiscRule::IntOfX100: d.integer[p] = MiscTruncate(v * 100.0f); break;
        // Only negative values survive: -2.7 gives -2, while 3 gives 0.
        case MiscRule::IntNegative: d.integer[p] = v < 0.0f ? MiscTruncate(v) : 0; break;
        case MiscRule::IntClamp100: d.integer[p] = Clamp(MiscTruncate(v), 0, 100); break;
        case MiscRule::IntMax10000: {
            int32_t i = MiscTruncate(v);
            d.integer[p] = i > 10000 ? 10000 : i;
            break;
        }
        // The test follows truncation, so -1.5 also becomes -1 and then 10000000.
        case MiscRule::IntMinusOneBig: {
            int32_t i = MiscTruncate(v);
            d.integer[p] = i == -1 ? 10000000 : i;
            break;
        }
        // The raw float is compared, not its truncation: with argument 1, SwGt is on for 1.5. The
        // row's slot picks on or on2, so two rows can give one position two separate switches.
        case MiscRule::SwEq:
        case MiscRule::SwNe:
        case MiscRule::SwGt:
        case MiscRule::SwGe:
        case MiscRule::SwLt: {
            const float a = static_cast<float>(row.argument);
            bool on = false;
            if (row.rule == MiscRule::SwEq) on = v == a;
            else if (row.rule == MiscRule::SwNe) on = v != a;
            else if (row.rule == MiscRule::SwGt) on = v > a;
            else if (row.rule == MiscRule::SwGe) on = v >= a;
            else on = v < a;
            (row.slot == 0 ? d.on : d.on2)[p] = on ? 1 : 0;
            break;
        }
    }
}

}  // namespace

const char* MiscSectionName(MiscSection section) {
    const int i = static_cast<int>(section);
    return i >= 0 && i < kMiscSectionCount ? kSectionNames[i] : "";
}

float* CMiscBlocks::Section(MiscSection section) {
    // The cast to const selects the other overload; without it this one would call itself forever.
    return const_cast<float*>(static_cast<const CMiscBlocks*>(this)->Section(section));
}

const float* CMiscBlocks::Section(MiscSection section) const {
    switch (section) {
        case MiscSection::Economy: return economy;
        case MiscSection::Intelligence: return intelligence;
        case MiscSection::Diplomacy: return diplomacy;
        case MiscSection::Combat: return combat;
        case MiscSection::Research: return research;
        case MiscSection::Trade: return trade;
        case MiscSection::Ai: return ai;
        case MiscSection::Mod: return mod;
        case MiscSection::Mission: return mission;
        case MiscSection::Map: return map;
        case MiscSection::Country: return country;
        default: return nullptr;
    }
}

float CMiscBlocks::At(MiscSection section, int position) const {
    const float* block = Section(section);
    // The null test must come first: an unknown section yields null, which stops kMiscSectionSize
    // from being indexed with it.
    if (!block || position < 0 || position >= kMiscSectionSize[static_cast<int>(section)]) return 0.0f;
    return block[position];
}

// Casting a float outside the int32_t range is undefined, so NaN gives 0 and the extremes
// saturate. As a float, 2147483647 rounds up to 2147483648, hence >= rather than >.
int32_t MiscTruncate(float value) {
    if (std::isnan(value)) return 0;
    if (value >= 2147483647.0f) return INT32_MAX;
    if (value <= -2147483648.0f) return INT32_MIN;
    return static_cast<int32_t>(value);
}

// Rows must name a real section, since the block is used without a null check. A row's last
// position may exceed the section; the loop stops at its size.
void DeriveGameConstants(const CMiscBlocks& blocks, CGameConstants& out) {
    for (int r = 0; r < kMiscRuleCount; ++r) {
        const MiscRuleRow& row = kMiscRules[r];
        DerivedView d = ViewOf(out, row.section);
        const float* block = blocks.Section(row.section);
        for (int p = row.first; p <= row.last && p < d.size; ++p) Apply(row, block[p], d, p);
    }

    // research 7 caps the slots at 50 and, above 5, turns research 5 on; research 8 is capped by it.
    const float* research = blocks.research;
    // With research 7 at 60 and research 8 at 55, both end at 50. The switch tests the untruncated
    // value, so 5.5 turns it on although the slots are 5.
    int32_t slots = MiscTruncate(research[7]);
    if (slots > 50) slots = 50;
    out.research.integer[7] = slots;
    out.research.on[5] = (research[5] == 1.0f || research[7] > 5.0f) ? 1 : 0;
    int32_t slotCount = MiscTruncate(research[8]);
    out.research.integer[8] = slotCount > slots ? slots : slotCount;

    // trade 19: above 0 a switch; above 1 a second switch and the value, else the built-in value stays.
    const float t19 = blocks.trade[19];
    // For 0.5 only the first switch is set and value[19] is not touched here, so out must arrive
    // already holding its built-in value.
    out.trade.on[19] = t19 > 0.0f ? 1 : 0;
    out.trade.on2[19] = t19 > 1.0f ? 1 : 0;
    if (t19 > 1.0f) out.trade.value[19] = t19;

    const float* combat = blocks.combat;
    out.combat.integer[155] = MiscTruncate(combat[155]);
    out.combat.integer[156] = MiscTruncate(combat[156]);
    // Two large values would overflow the 32-bit sum: summed wide and clamped instead.
    const int64_t chanceSum = int64_t(out.combat.integer[155]) + int64_t(out.combat.integer[156]);
    out.combatTargetChanceSum = static_cast<int32_t>(std::clamp<int64_t>(chanceSum, INT32_MIN, INT32_MAX));
    if (out.combatTargetChanceSum != chanceSum)
        LogDebug("\tWARNING : combat values 155 and 156 of db\\misc.txt sum to %lld; %d is used.\n",
                 static_cast<long long>(chanceSum), out.combatTargetChanceSum);
    out.combat.value[205] = combat[205];
    out.combat.value[206] = combat[206];
    // Off only when both values are exactly 1; 1 and 0.5 leave it on.
    out.combat.on[205] = (combat[205] == 1.0f && combat[206] == 1.0f) ? 0 : 1;

    const float* mod = blocks.mod;
    out.mod.on[1] = mod[1] != 0.0f ? 1 : 0;
    out.mod.integer[1] = mod[1] != 0.0f ? MiscTruncate(mod[1]) : 0;
    const int32_t m5 = MiscTruncate(mod[5]);
    out.mod.on[5] = m5 > 0 ? 1 : 0;
    // The magnitude is kept, with 0 read as 1: -3 gives 3 while its switch stays off. INT32_MIN
    // has no positive counterpart, so it becomes INT32_MAX.
    out.mod.integer[5] = m5 == 0 ? 1 : (m5 < 0 ? (m5 == INT32_MIN ? INT32_MAX : -m5) : m5);
    out.mod.integer[6] = MiscTruncate(mod[6]);
    out.mod.on[6] = out.mod.integer[6] > 0 ? 1 : 0;
    // The levels build on each other: 3 sets on, on2 and modLevel3. The fourth needs exactly 4.
    out.mod.on[7] = mod[7] >= 1.0f ? 1 : 0;
    out.mod.on2[7] = mod[7] >= 2.0f ? 1 : 0;
    out.modLevel3 = mod[7] >= 3.0f ? 1 : 0;
    out.modLevel4 = mod[7] == 4.0f ? 1 : 0;
    // The level itself too: the equipment and crediting rules compare it with 2 and 3.
    out.mod.integer[7] = MiscTruncate(mod[7]);
    out.mod.on[43] = mod[43] == 1.0f ? 1 : 0;
    out.mod.integer[46] = MiscTruncate(mod[46]);  // the value pages' column limit
    // Division blocks are compact unless the modder asks for the keyed form.
    out.mod.on[41] = mod[41] == 0.0f ? 1 : 0;
    out.mod.on[42] = (mod[42] == 1.0f || mod[43] == 1.0f) ? 1 : 0;
}

// A range of 0 or less returns 0 before the modulo could divide by zero, and draws no random
// number. Otherwise the remainder stays below range: a draw of 17 with range 5 gives 2.
int32_t MiscRandomPart(int32_t range) {
    if (range <= 0) return 0;
    return plat::Random() % range;
}
