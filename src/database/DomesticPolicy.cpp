/*
 * Keeps a country's seven policy sliders and derives its ideology and 36 effect values from tables
 * shared by all countries. The two loaders fill those tables from csv files; SetSlider,
 * SetAllSliders and Read store positions and then recompute the effects through UpdateEffects.
 * Effects are cached, so a table loaded later does not reach a policy until its next
 * UpdateEffects. Positions are stored as 0..9 but written and read in scripts as 1..10. The
 * remaining functions build the texts that describe sliders, effects and a planned move.
 */
#include "database/DomesticPolicy.h"

#include <strings.h>

#include <cstdio>
#include <cstring>

#include "core/ExcelFile.h"
#include "core/Format.h"
#include "core/Log.h"
#include "core/ScriptKeywords.h"
#include "core/ScriptNode.h"
#include "core/StatementReader.h"
#include "core/TextDB.h"
#include "engine/GameTimer.h"
#include "scenario/ScriptHelpers.h"

int32_t IdeologyMatrix[100] = {};
float PolicyEffectTable[kPolicySliderCount][kPolicyEffectCount][kPolicyPositions] = {};
float PolicyEffectBase32 = 0.0f;
PolicySliderRuleFlags PolicySliderRule[kPolicySliderCount];

namespace {

// This order is the slider index everywhere: in sliders, PolicyEffectTable, PolicySliderRule and
// the arguments of SetAllSliders.
const char* const kSliderKeywords[kPolicySliderCount] = {
    "democratic", "political_left", "freedom", "free_market", "professional_army", "defense_lobby", "interventionism"};
const char* const kSliderShort[kPolicySliderCount] = {"DEM", "POL", "FRE", "FRM", "PRO", "DEF", "INT"};

// The position is the ideology category, as stored in IdeologyMatrix.
const char* const kIdeologyCodes[10] = {"NS", "FA", "PA", "SC", "ML", "SL", "SD", "LWR", "LE", "ST"};

// Entries 0..4 are endings that GetPolicyPermissionText puts behind a prefix; the others are whole
// text keys. Effect 30 has no text, so it must be skipped before a lookup.
const char* const kEffectKeys[kPolicyEffectCount] = {
    "ALLY", "ADD_CLAIMS", "DEMAND_CLAIMS", "BREAK_NAP", "GUARANTEE",
    "DOM_ORG_BONUS", "DOM_GEARING_BONUS", "DOM_CG_DEMAND", "DOM_DISSENT_GROWTH", "DOM_UPG_COST",
    "DOM_UPG_TIME", "DOM_TEAM_SALARY", "DOM_RESEARCH_TIME", "DOM_PART_RISK", "DOM_DOW_COST",
    "DOM_IC", "DOM_CGM", "DOM_RES", "DOM_PRC_TIME", "DOM_PRC_COST",
    "DOM_DISN", "DOM_DISO", "DOM_CINT", "DOM_EXP", "DOM_MAN",
    "DOM_DIPLO_COST", "DOM_INTEL_COST", "DOM_INTEL_MAINT", "DOM_REL", "DOM_STOCKPILES",
    nullptr, "DOM_BELLIGERENCE_DOW", "DOM_RELATIONSHIPS_DOW", "DOM_COUNTERINTELLIGENCE", "DOM_INTELLIGENCE",
    "DOM_DISSENT_ON_RELEASE"};

// Whether a rise of the effect is good for the country.
const bool kBetterHigher[kPolicyEffectCount] = {
    true,  true,  true,  true,  true,  true,  true,  false, false, false, false, false,
    false, false, false, true,  true,  true,  false, false, false, false, true,  true,
    true,  false, false, false, true,  true,  false, false, false, true,  true,  false};

// Shared by all policies: a text returned by DescribeSliderMove lasts only until the next call.
char PolicyTextBuffer[8192];

void AppendPolicyText(const char* piece)
{
    const size_t used = std::strlen(PolicyTextBuffer);
    CopyText(PolicyTextBuffer + used, static_cast<int32_t>(sizeof PolicyTextBuffer - used), piece);
}

// Categories 3..6 are SC, ML, SL and SD in kIdeologyCodes.
bool IsDemocraticIdeology(int32_t category) { return category >= 3 && category <= 6; }

}  // namespace

// The flags are open, influence, window in that order. Code -1 leaves the slider movable but
// disables the window controls, 1 shuts out only the influence action, 0 shuts everything, and any
// other code, such as 2, allows everything.
PolicySliderRuleFlags PolicyRuleFromCode(double code)
{
    if (code == -1.0)
        return {1, 1, 0};
    if (code == 0.0)
        return {0, 0, 0};
    if (code == 1.0)
        return {1, 0, 1};
    return {1, 1, 1};
}

// Effects outside this set are factors around 1, which UpdateEffects limits; those in it are
// stored as bare sums.
bool IsAdditivePolicyEffect(int32_t effect)
{
    return (effect >= 0 && effect <= 4) || effect == 14 || effect == 28 || (effect >= 30 && effect <= 35);
}

// Starts with neutral effects, 0 for sums and 1 for factors. The default slider positions do not
// count until UpdateEffects runs.
CDomesticPolicy::CDomesticPolicy(CCountry* policyOwner) : owner(policyOwner)
{
    for (int32_t e = 0; e < kPolicyEffectCount; ++e)
        effects[e] = IsAdditivePolicyEffect(e) ? 0.0f : 1.0f;
}

void CDomesticPolicy::UpdateEffects()
{
    for (int32_t e = 0; e < kPolicyEffectCount; ++e) {
        float sum = e == 32 ? PolicyEffectBase32 : 0.0f;
        // The sliders are public, so the remainder keeps the index inside the table whatever they
        // hold.
        for (int32_t s = 0; s < kPolicySliderCount; ++s)
            sum += PolicyEffectTable[s][e][sliders[s] % kPolicyPositions];
        if (IsAdditivePolicyEffect(e)) {
            effects[e] = sum;
        } else {
            // Contributions of 0.05 and -0.15 give a factor of 0.9. The limits 0.01 and 10 keep a
            // factor from reaching zero or turning negative.
            float value = 1.0f + sum;
            if (value < 0.01f)
                value = 0.01f;
            if (value > 10.0f)
                value = 10.0f;
            effects[e] = value;
        }
    }
}

// Compares while the value is still signed; cast first, -1 would become a huge number and end at
// 9.
static uint32_t ClampSlider(int32_t value) { return static_cast<uint32_t>(value < 0 ? 0 : (value > 9 ? 9 : value)); }

void CDomesticPolicy::SetSlider(int32_t index, int32_t value)
{
    if (index < 0 || index >= kPolicySliderCount)
        return;
    sliders[index] = ClampSlider(value);
    UpdateEffects();
}

void CDomesticPolicy::SetAllSliders(int32_t dem, int32_t pol, int32_t fre, int32_t frm, int32_t pro, int32_t def,
                                    int32_t inter)
{
    const int32_t values[kPolicySliderCount] = {dem, pol, fre, frm, pro, def, inter};
    // All positions are stored before the single recompute, so no effects are derived from a
    // half-changed set.
    for (int32_t s = 0; s < kPolicySliderCount; ++s)
        sliders[s] = ClampSlider(values[s]);
    UpdateEffects();
}

// The first slider picks the row and the second the column: 7 and 2 read entry 72. The parameters
// are unsigned, so a negative position cast by a caller also fails the upper check and gives 4,
// ML.
int32_t GetIdeologyAt(uint32_t dem, uint32_t pol)
{
    // Callers pass stored values; anything else would read past the matrix.
    if (dem > 9 || pol > 9)
        return 4;
    return IdeologyMatrix[dem * 10 + pol];
}

int32_t CDomesticPolicy::GetIdeology() const { return GetIdeologyAt(sliders[0], sliders[1]); }

bool CDomesticPolicy::IsChangeAllowed() const
{
    if (PolicyFreedomSwitch)
        return true;
    // Without a current date the change is refused; the freedom switch above needs no date.
    const CGameDate* now = GetCurrentGameDate();
    return now && now->IsAtOrAfter(nextChange);
}

CScriptNode* CDomesticPolicy::Write()
{
    BuildKeywordMap();
    auto* block = new CBlockNode();
    AddDatePair(block, QV_KW("date"), nextChange);
    const auto& sliderIds = KeywordIdsOf<kSliderKeywords>();
    // Stored 0..9 is written as 1..10, the shift that Read takes back.
    for (int32_t s = 0; s < kPolicySliderCount; ++s)
        AddIntPair(block, sliderIds[size_t(s)], static_cast<int32_t>(sliders[s]) + 1);
    return block;
}

int32_t CDomesticPolicy::Read(CStatementReader& reader)
{
    BuildKeywordMap();
    // Values are gathered here, starting from the current positions, so a slider the block does
    // not name keeps its place. They reach the policy only at the closing brace; the end of input
    // or an unknown key drops them.
    int32_t values[kPolicySliderCount];
    for (int32_t s = 0; s < kPolicySliderCount; ++s)
        values[s] = static_cast<int32_t>(sliders[s]);
    CLinkedList<int32_t> seen;
    for (;;) {
        const int32_t r = reader.ReadStatement();
        if (r == -1)
            return 0;
        if (r == 0) {
            reader.Next();
            SetAllSliders(values[0], values[1], values[2], values[3], values[4], values[5], values[6]);
            return 0;
        }
        if (r != 1)
            continue;
        reader.NoteSection(seen);
        const int32_t key = reader.lhs.kind;
        if (key == LookupKeywordId("date")) {
            // The date is read straight into nextChange, not held back like the sliders. A date
            // whose value is no block is passed over.
            if (ValueIsBlock(reader) && nextChange.Read(reader) == -1)
                return 0;
            continue;
        }
        const uint32_t slider = GetPolicySliderIndex(key);
        if (slider >= static_cast<uint32_t>(kPolicySliderCount)) {
            reader.ReportError("unknown lhs in policy");
            return -2;
        }
        int32_t value = TextToInt(reader.rhs.text) - 1;
        // With validation on, a bad value is reported and becomes position 0. With it off, the
        // value stays and SetAllSliders clamps it: 12 becomes 11 here and ends at 9.
        if (ValidationSwitch && (!ValueIsNumber(reader) || value < 0 || value > 9)) {
            LogDebug("\tERROR : Invalid [%s] policy slider value [%s] defined [valid values:1 to 10] in %s, line ~ %d.\n",
                     reader.lhs.text, reader.rhs.text, reader.FileName(), reader.MessageLine());
            ++ExternalErrorCount;
            value = 0;
        }
        values[slider] = value;
    }
}

int32_t ParseIdeologyCode(const char* code)
{
    for (int32_t i = 0; i < 10; ++i)
        if (code && strcasecmp(code, kIdeologyCodes[i]) == 0)
            return i;
    if (ErrorDialogSwitch)
        CriticalError("Minister file error: Unknown Minister Ideology (%s).Using ML instead.", code ? code : "");
    if (ValidationSwitch) {
        LogDebug("\tERROR : Unknown Minister Ideology (%s). Using ML instead.\n", code ? code : "");
        ++ExternalErrorCount;
    }
    return 4;
}

// Rows and columns of the file run from the highest position down, so the first field of the first
// data row belongs to entry 99 and the last field of the tenth to entry 0. Comment lines do not
// count as rows.
void LoadIdeologyMatrix()
{
    CExcelFile file("db\\ideology_matrix.csv");
    const int lines = file.CountLines();
    int row = 0;
    char field[CExcelFile::kFieldBufferSize];
    for (int line = 0; line < lines; ++line) {
        if (!file.ReadString(field))
            break;
        if (strcasecmp(field, "EOF") == 0)
            break;
        if (strcasecmp(field, "#") == 0) {
            // Skips only when the line has fields left; otherwise the next row would be lost.
            if (!file.FieldEndedLine())
                file.SkipLines(1);
            continue;
        }
        if (row >= 10) {
            // The matrix has room for ten rows: an eleventh would write in front of it.
            LogDebug("\tWARNING : More than ten data rows in db\\ideology_matrix.csv; the rest is ignored.\n");
            break;
        }
        for (int c = 0; c < 10; ++c) {
            // The first column is already in field from the row test above. A short row leaves its
            // remaining entries as they were.
            if (c > 0 && (file.FieldEndedLine() || !file.ReadString(field)))
                break;
            IdeologyMatrix[(9 - row) * 10 + (9 - c)] = ParseIdeologyCode(field);
        }
        if (!file.FieldEndedLine())
            file.SkipLines(1);
        ++row;
    }
}

// Reads by position, not by name, so the order of lines in the file matters. Each slider takes two
// skipped lines, 36 effect lines of a name and ten values, and one rule line; after the last
// slider comes a skipped line and then the base of effect 32. An early return keeps what was read
// so far, and later sliders keep their old values and rules.
void LoadPolicyEffects()
{
    CExcelFile file("db\\policy_effects.csv");
    if (!file.IsOpen())
        return;
    double value = 0.0;
    for (int s = 0; s < kPolicySliderCount; ++s) {
        if (!file.SkipLines(2))
            return;
        for (int e = 0; e < kPolicyEffectCount; ++e) {
            if (!file.SkipFields(1))
                return;
            for (int p = 0; p < kPolicyPositions; ++p) {
                // A short line leaves the remaining positions unchanged and does not run on into
                // the next effect's line.
                if (file.FieldEndedLine() || !file.ReadDouble(&value))
                    break;
                PolicyEffectTable[s][e][p] = static_cast<float>(value);
            }
            if (!file.FieldEndedLine())
                file.SkipLines(1);
        }
        if (!file.SkipFields(1))
            return;
        if (file.FieldEndedLine() || !file.ReadDouble(&value))
            return;
        PolicySliderRule[s] = PolicyRuleFromCode(value);
        if (!file.FieldEndedLine())
            file.SkipLines(1);
    }
    if (!file.SkipLines(1))
        return;
    if (file.ReadDouble(&value))
        PolicyEffectBase32 = static_cast<float>(value);
}

uint32_t GetPolicySliderIndex(int32_t token)
{
    const int32_t index = IndexOfKeyword(kSliderKeywords, kPolicySliderCount, token);
    // 7 equals the slider count, so a caller's upper range check also catches an unknown token.
    return index < 0 ? 7u : static_cast<uint32_t>(index);
}

const char* GetPolicySliderKeyword(int32_t slider)
{
    return slider >= 0 && slider < kPolicySliderCount ? kSliderKeywords[slider] : nullptr;
}

static const char* SliderNameText(int32_t slider, const char* side)
{
    if (slider < 0 || slider >= kPolicySliderCount)
        return nullptr;
    char key[32];
    // Slider 0 with side L gives DOMNAME_DEM_L.
    std::snprintf(key, sizeof key, "DOMNAME_%s_%s", kSliderShort[slider], side);
    return TextDB.GetText(key);
}

const char* GetPolicySliderLeftName(int32_t slider) { return SliderNameText(slider, "L"); }
const char* GetPolicySliderRightName(int32_t slider) { return SliderNameText(slider, "R"); }

const char* GetPolicyDescription(int32_t slider)
{
    char key[32];
    std::snprintf(key, sizeof key, "POLICYDESC_%d", slider);
    return TextDB.GetText(key);
}

const char* GetPolicyEffectName(int32_t effect)
{
    // Effects 0..4 have permission texts instead, and 30 has a null key.
    if (effect < 5 || effect >= kPolicyEffectCount || effect == 30)
        return nullptr;
    return TextDB.GetText(kEffectKeys[effect]);
}

const char* GetPolicyPermissionText(int32_t effect, bool allowed)
{
    if (effect < 0 || effect > 4)
        return nullptr;
    char key[64];
    // Effect 1 gives DOMESTIC_CAN_ADD_CLAIMS or DOMESTIC_CANNOT_ADD_CLAIMS.
    std::snprintf(key, sizeof key, "%s%s", allowed ? "DOMESTIC_CAN_" : "DOMESTIC_CANNOT_", kEffectKeys[effect]);
    return TextDB.GetText(key);
}

const char* GetPolicyEffectJudgement(int32_t effect, float change)
{
    if (effect < 0 || effect >= kPolicyEffectCount || change == 0.0f)
        return TextDB.GetText("EMPTYLINE");
    // A fall is good where a rise is not: a change of -0.1 in effect 7 compares false with false
    // and is judged good.
    const bool good = (change > 0.0f) == kBetterHigher[effect];
    return TextDB.GetText(good ? "DOM_EFFECT_GOOD" : "DOM_EFFECT_BAD");
}

// Previews the move without changing the policy: the ideology text for the first two sliders, then
// a line for each effect that matters. The new total of an effect is its cached total less this
// slider's old share plus its new one, so the cached effects must be up to date.
const char* CDomesticPolicy::DescribeSliderMove(int32_t slider, int32_t step) const
{
    PolicyTextBuffer[0] = '\0';
    if (slider < 0 || slider >= kPolicySliderCount)
        return PolicyTextBuffer;
    char work[256];
    if (slider == 0 || slider == 1) {
        const int32_t dem = static_cast<int32_t>(sliders[0]) + (slider == 0 ? step : 0);
        const int32_t pol = static_cast<int32_t>(sliders[1]) + (slider == 1 ? step : 0);
        const int32_t ideology = GetIdeologyAt(static_cast<uint32_t>(dem), static_cast<uint32_t>(pol));
        FormatText(work, sizeof work, TextDB.GetText(IsDemocraticIdeology(ideology) ? "DOMESTIC_DEM_DEM" : "DOMESTIC_DEM_ADEM"));
        AppendPolicyText(work);
        if (slider == 1)
            AppendPolicyText(TextDB.GetText("DOMESTIC_POL_GOV"));
    }
    const int32_t v = static_cast<int32_t>(sliders[slider]);
    int32_t target = v + step;
    if (target < 0 || target > 9)
        target = v;  // callers keep the slider in range; a stray step reads no foreign memory
    const float(&table)[kPolicyEffectCount][kPolicyPositions] = PolicyEffectTable[slider];
    for (int32_t e = 0; e < kPolicyEffectCount; ++e) {
        const float now = table[e][target];
        // With step 0 nothing moves, so the slider's whole present contribution is shown instead
        // of a difference.
        const float change = step == 0 ? now : now - table[e][v];
        if (e <= 4) {
            // A permission this slider has no influence on at any position is left out.
            bool any = false;
            for (int32_t p = 0; p < kPolicyPositions; ++p)
                any = any || table[e][p] != 0.0f;
            if (!any)
                continue;
            // A permission holds from a total of 1. With a total of 1, an old share of 1 and a new
            // share of 0, the result is 0 and the text says it is not allowed.
            const bool allowed = effects[e] + now - table[e][v] >= 1.0f;
            FormatText(work, sizeof work, GetPolicyPermissionText(e, allowed));
            AppendPolicyText(work);
            continue;
        }
        if (now == 0.0f && change == 0.0f)
            continue;
        if (e == 30)
            continue;
        // Effect 31 is shown only if effect 30 will reach 1 after the move; effect 30 itself has
        // no line.
        if (e == 31 && !(effects[30] + table[30][target] - table[30][v] >= 1.0f))
            continue;
        const bool whole = e == 31 || e == 32 || e == 34;
        // Scales for display: most factors are multiplied by 100, so a change of 0.05 shows as 5,
        // while 28 is multiplied by 5 and the listed effects stay as they are.
        const float k = (e == 14 || e == 33 || e == 35 || whole) ? 1.0f : e == 28 ? 5.0f : 100.0f;
        char prefix[256];
        // The bracket holds the present total, not the total after the move. The finished prefix
        // is then passed to the effect's own text, followed by the scaled change.
        FormatText(prefix, sizeof prefix, whole ? "(%.0f) %s%s" : "(%.1f) %s%s",
                   static_cast<double>(effects[e] * k), GetPolicyEffectJudgement(e, change), change > 0.0f ? "+" : "");
        FormatText(work, sizeof work, GetPolicyEffectName(e), prefix, static_cast<double>(change * k));
        AppendPolicyText(work);
    }
    return PolicyTextBuffer;
}
