// The military and upgrade sections of the AI preferences.
#include <cmath>

#include "country/prefs/AIPrefsReading.h"
#include "country/prefs/AIPrefsSections.h"
#include "core/ScriptKeywords.h"
#include "core/ScriptNode.h"
#include "database/UnitDatabase.h"
#include "units/UnitTypeTokens.h"

namespace {

struct DefaultShare {
    const char* keyword;
    float value;
};

const DefaultShare kDefaultDivisionShares[] = {
    {"infantry", 30}, {"cavalry", 5},         {"motorized", 10},     {"mechanized", 5},
    {"armor", 10},    {"multi_role", 8},      {"interceptor", 10},   {"tactical_bomber", 2},
    {"light_cruiser", 2}, {"destroyer", 5},   {"submarine", 5},      {"transport", 8},
};

const DefaultShare kDefaultBrigadeChances[] = {
    {"artillery", 15},           {"sp_artillery", 5},          {"sp_rct_artillery", 2},
    {"anti_tank", 3},            {"tank_destroyer", 5},        {"anti_air", 5},
    {"engineer", 5},             {"cag", 100},                 {"escort", 100},
    {"naval_asw", 20},           {"naval_anti_air_s", 20},     {"naval_radar_s", 20},
    {"naval_fire_controll_s", 20}, {"naval_improved_hull_s", 10}, {"naval_torpedoes_s", 10},
};

uint32_t DivisionTypeOf(const ScriptToken& key) { return DivisionTypeFromToken(LookupKeywordId(key.text)); }
uint32_t BrigadeTypeOf(const ScriptToken& key) { return BrigadeTypeFromToken(LookupKeywordId(key.text)); }

const char* DivisionKeyword(int32_t type) { return GetTokenText(DivisionTypeToken(uint32_t(type))); }
const char* BrigadeKeyword(int32_t type) { return GetTokenText(BrigadeTypeToken(uint32_t(type))); }

int32_t HeldCount(int32_t count) { return count < 0 ? 0 : count > kAIUnitTypeSlots ? kAIUnitTypeSlots : count; }

const char* DivisionNameOrEmpty(int32_t type)
{
    const char* name = GetDivisionTypeName(type);
    return name ? name : "";
}

}  // namespace

CAIMilitaryPrefs::CAIMilitaryPrefs()
{
    BuildKeywordMap();
    for (const DefaultShare& d : kDefaultDivisionShares)
        if (const uint32_t t = DivisionTypeFromToken(LookupKeywordId(d.keyword)); t < uint32_t(kAIUnitTypeSlots))
            division_shares[t] = d.value;
    for (const DefaultShare& d : kDefaultBrigadeChances)
        if (const uint32_t t = BrigadeTypeFromToken(LookupKeywordId(d.keyword)); t < uint32_t(kAIUnitTypeSlots))
            brigade_chances[t] = d.value;
}

void CAIMilitaryPrefs::CheckSum(const CStatementReader& reader)
{
    const int32_t count = HeldCount(DivisionTypeCount);
    // Sums in double: f32 shares never overflow it, and the check below stays exact while the
    // whole percents it counts fit its mantissa.
    double suffix[kAIUnitTypeSlots + 1] = {};
    for (int32_t t = count - 1; t >= 0; --t)
        suffix[t] = suffix[t + 1] + double(division_shares[t]);
    const double sum = suffix[0];
    auto report = [&](const char* listing) {
        if (!ValidationSwitch)
            return;
        LogDebug("\tERROR : Wrong sum [%.4f] [should be exactly 100] for unit types in 'military' section in %s, "
                 "line ~ %d\n",
                 sum, reader.FileName(), reader.MessageLine());
        double running = 0.0;
        for (int32_t t = 0; t < count; ++t) {
            if (division_shares[t] == 0.0f)
                continue;
            running += double(division_shares[t]);
            LogDebug(listing, double(division_shares[t]), running, DivisionNameOrEmpty(t));
        }
        ++ExternalErrorCount;
    };
    bool reported = false;
    double left = sum;
    if (sum > 100.0) {
        report("\t[%.4f][%.4f] : %s\n");
        reported = true;
        // The loop takes one whole percent per step from the lowest type that still holds one
        // while the sum is above 100. Counted out type by type from what is left at and after
        // each type, so that no sum makes it run long and a huge sum does not swallow the 100.
        double kept = 0.0;  // the shares before t, as they are left
        int32_t t = 0;
        for (; t < count; ++t) {
            const double current = kept + suffix[t];
            if (!(current > 100.0))
                break;
            const double share = division_shares[t];
            if (share >= 1.0) {
                // With share = whole + part, the steps still due are whole + ceil(part + rest): the
                // type keeps part less that ceiling while it is negative, else part alone. The
                // whole percents never meet the 100, which a huge share would swallow.
                const double part = share - std::floor(share);
                const double due = std::ceil(part + (kept + suffix[t + 1] - 100.0));
                division_shares[t] = static_cast<float>(due < 0.0 ? part - due : part);
            }
            kept += double(division_shares[t]);
        }
        // Steps past the last whole percent change no share; each still lowers the sum by one.
        left = t < count ? kept + suffix[t] : kept > 100.0 ? kept - std::ceil(kept - 100.0) : kept;
    }
    if (left < 100.0) {
        if (!reported)
            report("\t\t[%.4f][%.4f] : %s\n");
        division_shares[0] += static_cast<float>(100.0 - left);
    }
}

int32_t CAIMilitaryPrefs::Read(CStatementReader& reader)
{
    CLinkedList<int32_t> seen;
    bool divisionsNamed = false, brigadesNamed = false;
    for (;;) {
        const int32_t r = reader.ReadStatement();
        if (r == 0) {
            reader.Next();
            CheckSum(reader);
            return 0;
        }
        if (r != 1)
            return 0;  // the end of the file, or a statement without "=" ends the section
        reader.NoteSection(seen);
        const ScriptToken& v = reader.rhs;
        if (aiprefs::KeyIs(reader, "relative_build_scheme"))
            relative_build_scheme = aiprefs::Bool(v);
        else if (aiprefs::KeyIs(reader, "max_batch_peace"))
            max_batch_peace = aiprefs::Int(v);
        else if (aiprefs::KeyIs(reader, "max_batch_war"))
            max_batch_war = aiprefs::Int(v);
        else if (aiprefs::KeyIs(reader, "max_batch_home_front"))
            max_batch_home_front = aiprefs::Int(v);
        else if (aiprefs::KeyIs(reader, "extra_convoys_war"))
            extra_convoys_war = aiprefs::Real(v);
        else if (aiprefs::KeyIs(reader, "extra_convoys_peace"))
            extra_convoys_peace = aiprefs::Real(v);
        else if (const uint32_t division = DivisionTypeOf(reader.lhs); division < uint32_t(kAIUnitTypeSlots)) {
            if (!divisionsNamed)
                for (float& share : division_shares)
                    share = 0.0f;
            divisionsNamed = true;
            const float share = aiprefs::Real(v);
            // A share that is no finite number would make the sum meaningless.
            division_shares[division] = std::isfinite(share) ? share : 0.0f;
        } else if (const uint32_t brigade = BrigadeTypeOf(reader.lhs); brigade < uint32_t(kAIUnitTypeSlots)) {
            if (!brigadesNamed)
                for (float& chance : brigade_chances)
                    chance = 0.0f;
            brigadesNamed = true;
            brigade_chances[brigade] = aiprefs::Real(v);
        } else if (ValidationSwitch) {
            aiprefs::LogError("\tERROR : Unknown type [%s] in military section in %s, line %d\n", reader.lhs.text,
                              reader.FileName(), reader.MessageLine());
        }
    }
}

// A share per unit type, every country: one row of pairs, not three nodes a pair.
CScriptNode* CAIMilitaryPrefs::Write()
{
    auto* row = new CPairRowNode();
    row->AddBool(CStaticKey{"relative_build_scheme"}, relative_build_scheme);
    row->AddInt(CStaticKey{"max_batch_peace"}, max_batch_peace);
    row->AddInt(CStaticKey{"max_batch_war"}, max_batch_war);
    row->AddInt(CStaticKey{"max_batch_home_front"}, max_batch_home_front);
    row->AddFloat(CStaticKey{"extra_convoys_war"}, extra_convoys_war);
    row->AddFloat(CStaticKey{"extra_convoys_peace"}, extra_convoys_peace);
    for (int32_t t = 0; t < HeldCount(DivisionTypeCount); ++t)
        if (const char* keyword = DivisionKeyword(t))
            row->AddFloat(CStaticKey{keyword}, division_shares[t]);
    for (int32_t t = 1; t < HeldCount(BrigadeTypeCount); ++t)
        if (const char* keyword = BrigadeKeyword(t))
            row->AddFloat(CStaticKey{keyword}, brigade_chances[t]);
    return row;
}

CAIUpgradePrefs::CAIUpgradePrefs()
{
    for (int32_t t = 0; t < HeldCount(DivisionTypeCount); ++t)
        division_upgrades[t] = 1;
    for (int32_t t = 0; t < HeldCount(BrigadeTypeCount); ++t)
        brigade_upgrades[t] = 1;
}

int32_t CAIUpgradePrefs::Read(CStatementReader& reader)
{
    CLinkedList<int32_t> seen;
    for (;;) {
        const int32_t r = reader.ReadStatement();
        if (r == 0) {
            reader.Next();
            return 0;
        }
        if (r != 1)
            return 0;
        reader.NoteSection(seen);
        if (const uint32_t division = DivisionTypeOf(reader.lhs); division < uint32_t(kAIUnitTypeSlots))
            division_upgrades[division] = aiprefs::Bool(reader.rhs);
        else if (const uint32_t brigade = BrigadeTypeOf(reader.lhs); brigade < uint32_t(kAIUnitTypeSlots))
            brigade_upgrades[brigade] = aiprefs::Bool(reader.rhs);
        else if (ValidationSwitch)
            aiprefs::LogError("\tERROR : Unknown type [%s] in upgrade section in %s, line %d\n", reader.lhs.text,
                              reader.FileName(), reader.MessageLine());
    }
}

CScriptNode* CAIUpgradePrefs::Write()
{
    auto* block = new CBlockNode();
    for (int32_t t = 0; t < HeldCount(DivisionTypeCount); ++t)
        if (const char* keyword = DivisionKeyword(t))
            aiprefs::AddBool(block, keyword, division_upgrades[t]);
    for (int32_t t = 1; t < HeldCount(BrigadeTypeCount); ++t)
        if (const char* keyword = BrigadeKeyword(t))
            aiprefs::AddBool(block, keyword, brigade_upgrades[t]);
    return block;
}
