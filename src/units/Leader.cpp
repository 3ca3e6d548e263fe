/*
 * Keeps a leader's rank, skill, experience, traits and country, and moves them between script text
 * and memory. LeaderTable::Read builds leaders from a script and passes each block to
 * LoadFromScript, which fills the new object or, when the id is already registered, sends most
 * values to the leader that holds it. A second, smaller format, ReadChanges and WriteChanges,
 * carries just id, rank, skill, experience and traits. Skill and experience are tied together by
 * LeaderSkillThreshold, and SetSkill keeps experience from lying below the current level's floor.
 * Code that changes a leader calls NoteLeaderInputs or raises LeaderInputsWorld, so a new setter
 * should do likewise.
 */
#include "units/Leader.h"

#include <cstring>

#include "combat/BattleHistory.h"
#include "core/Format.h"
#include "core/Log.h"
#include "core/ObjectRegistry.h"
#include "core/TextDB.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/CountryTags.h"
#include "database/GlobalData.h"
#include "database/MiscConstants.h"
#include "engine/EventClasses.h"
#include "engine/EventPosting.h"
#include "engine/EventTypes.h"
#include "engine/GameMessages.h"
#include "engine/GameTimer.h"
#include "map/Province.h"
#include "platform/Random.h"
#include "scenario/ScriptHelpers.h"
#include "units/Unit.h"

namespace {
// Raised by both constructors and lowered by the destructor, so a further constructor has to raise
// it too.
int32_t LiveLeaders = 0;

// The position in this table is the trait number and also its bit in CLeader::traits. It must stay
// in step with kLeaderTraitKeywords. Reordering would change the meaning of masks that
// WriteChanges stores as plain integers.
const char* const kLeaderTraitKeys[kLeaderTraitCount] = {
    "TRAIT_LOGWIZ", "TRAIT_DEFDOC", "TRAIT_OFFDOC", "TRAIT_WINSPE", "TRAIT_TRICKS", "TRAIT_ENGINE",
    "TRAIT_FORBUS", "TRAIT_PNZLED", "TRAIT_COMMAN", "TRAIT_OLDGRD", "TRAIT_SEAWOL", "TRAIT_BLKRUN",
    "TRAIT_SUPTAC", "TRAIT_SPOTTE", "TRAIT_TNKBUS", "TRAIT_CRPBOM", "TRAIT_NGHTFL", "TRAIT_FLTDES",
    "TRAIT_DSRFOX", "TRAIT_JUNGLE", "TRAIT_URBAN", "TRAIT_FOREST", "TRAIT_MOUNTAIN", "TRAIT_HILLS",
    "TRAIT_COUNTER", "TRAIT_ASSAULT", "TRAIT_ENCIRCL", "TRAIT_AMBUSH", "TRAIT_DELAY", "TRAIT_TATICAL",
    "TRAIT_BREAK",
};
// Script words in the same order as kLeaderTraitKeys. For example, "panzer_leader" is at 7, so it
// stands for bit 1u << 7 and shows the text of TRAIT_PNZLED.
const char* const kLeaderTraitKeywords[kLeaderTraitCount] = {
    "logistics_wizard", "defensive_doctrine", "offensive_doctrine", "winter_specialist", "trickster",
    "engineer", "fortress_buster", "panzer_leader", "commando", "old_guard", "seawolf", "blockade_runner",
    "superior_tactician", "spotter", "tank_buster", "carpet_bomber", "night_flyer", "fleet_destroyer",
    "desert_fox", "jungle_expert", "urban_fighter", "forest_fighter", "mountain_expert", "hills_fighter",
    "counterattack_expert", "assault_expert", "encirclement_expert", "ambush_expert", "delay_expert",
    "tactical_withdrawal_expert", "breakthrough_expert",
};
// Indexed by category: 0 land, 1 naval, 2 air, the same numbering CanCommand switches on.
const char* const kLeaderCategoryKeywords[3] = {"general", "admiral", "commander"};
const char* const kLeaderCategoryKeys[3] = {"GENERAL", "ADMIRAL", "COMMANDER"};

int32_t LeaderYear() { return Today().year; }

// Decides whether the ry value is written by Write and shown in the tooltip. LoadFromScript reads
// ry whatever the switch says.
bool RetirementSwitchOn() { return GameConstants.mod.on[35] != 0; }

constexpr size_t kPictureLimit = 127;
}  // namespace

CLeader::CLeader() { ++LiveLeaders; }

CLeader::CLeader(const CObjectId& leaderId) : CRegisteredReceiver(leaderId) { ++LiveLeaders; }

CLeader::~CLeader()
{
    --LiveLeaders;
    name = "deleted";
}

// Being attached to a unit settles the matter before the start year, dormant and inactive are
// looked at. A leader without a unit needs a country, a start year already reached and both flags
// clear.
bool CLeader::IsActiveCommander() const
{
    if (unit)
        return true;
    if (startyear > LeaderYear() || dormant)
        return false;
    return country && !inactive;
}

// The inputs are noted on both sides of the change: the first call reaches the old country, the
// second the new one. With a null holder countryId keeps its last value, so the pointer and the id
// can differ afterwards, and Kill works from the id.
void CLeader::SetCountry(CCountry* holder)
{
    NoteLeaderInputs(this);
    country = holder;
    if (holder)
        countryId = static_cast<int32_t>(holder->GetIndex());
    NoteLeaderInputs(this);
}

void NoteLeaderInputs(CCountry* country)
{
    if (country)
        ++country->leader_inputs;
}

void NoteLeaderInputs(const CUnit* unit)
{
    // A unit may outlive its country (the world torn down): its owner is trusted only while the
    // table still holds it, as the unit's own teardown checks.
    if (unit && unit->owner && GetCountry(unit->ownerId) == unit->owner)
        NoteLeaderInputs(static_cast<CCountry*>(unit->owner));
}

// Counts the change for the leader's own country and for the owner of its unit. When both are the
// same country its counter rises by two, so the counter tells that something changed, not how many
// changes there were.
void NoteLeaderInputs(const CLeader* leader)
{
    if (!leader)
        return;
    NoteLeaderInputs(leader->country);
    NoteLeaderInputs(leader->unit);
}

// Compares addresses, not contents: a leader is a placeholder when it is the very defaultLeader
// object of the unit it is attached to.
bool CLeader::IsPlaceholder() const { return unit && &unit->defaultLeader == this; }

bool CLeader::CanCommand(const CUnit* candidate) const
{
    if (!candidate)
        return false;
    switch (category) {
    case 0: return candidate->IsLandUnit();
    case 1: return candidate->IsNavalUnit();
    case 2: return candidate->IsAirUnit();
    default: return false;
    }
}

// On refusal the earlier picture stays in place, the error count rises and false is returned. Null
// and empty paths count as refused.
bool CLeader::SetPicture(const char* path)
{
    // A file name from a leader file or a saved game: never absolute, never above the game folder.
    const size_t length = path ? std::strlen(path) : 0;
    bool plain = length > 0 && length <= kPictureLimit && path[0] != '\\' && path[0] != '/' &&
                 !std::strchr(path, ':');
    // Two dots in a row are refused wherever they stand, so "a..b.bmp" fails as well as
    // "../b.bmp". The bound i + 1 < length keeps the pair inside the text.
    for (size_t i = 0; plain && i + 1 < length; ++i)
        if (path[i] == '.' && path[i + 1] == '.')
            plain = false;
    if (!plain) {
        LogDebug("\tERROR : Leader picture [%.64s] is no plain relative path; the default is kept\n",
                 path ? path : "");
        ++ExternalErrorCount;
        return false;
    }
    picture = path;
    return true;
}

// Lower numbers are higher ranks. The search starts at 0, so a leader goes straight to the best
// rank whose year has come. With rank 3, years {1945, 1942, 1940, 1936} and the year 1943, rank 0
// fails, rank 1 matches and rank 2 is passed over. Skill and experience stay as they are, unlike
// in Promote.
void CLeader::UpdateRankByYear()
{
    const int32_t year = LeaderYear();
    for (int32_t r = 0; r < 4; ++r)
        if (r < rank && rank_year[r] <= year) {
            rank = r;
            NoteLeaderInputs(this);
            return;
        }
}

// Experience at which a level begins. Skill stops at 10, but callers also ask for skill + 1, so
// the table needs entry 11, whose huge value serves as the upper bound of level 10. Levels outside
// 0..11 take the nearest end.
float LeaderSkillThreshold(int32_t level)
{
    static const float kThresholds[12] = {0.0f,   10.0f,  20.0f,  40.0f,  80.0f,  120.0f,
                                          180.0f, 250.0f, 330.0f, 430.0f, 600.0f, 100000000.0f};
    return kThresholds[level < 0 ? 0 : level > 11 ? 11 : level];
}

// Clamps to 0..10 and lifts experience to the new level's floor, but does not lower it. Going from
// 3 to 2 with 60 experience leaves 60, above level 2's range of 20 to 40, so a caller that lowers
// skill must set experience itself, as Promote does.
void CLeader::SetSkill(int32_t value)
{
    const int32_t before = skill;
    skill = value < 0 ? 0 : value > 10 ? 10 : value;
    NoteLeaderInputs(this);
    if (experience < LeaderSkillThreshold(skill))
        experience = LeaderSkillThreshold(skill);
    // A leader's first skill is where it starts, not a step of its career.
    if (BattleHistoryList && before != 0 && skill != before)
        BattleHistoryList->RecordSkill(this, skill);
}

// Gains grow with the square of the distance to max_skill and shrink with lower rank. Skill 2,
// max_skill 5 and rank 1 give 1 + 0.2 * 9 = 2.8, times 0.33 = 0.924, so an amount of 10 adds 9.24.
// At or above max_skill the factor is cut to a third, and experience still accumulates.
void CLeader::GainExperience(float amount)
{
    const int32_t gap = max_skill - skill;
    float factor = 1.0f + 0.2f * static_cast<float>(gap * gap);
    if (skill >= max_skill)
        factor = factor * (1.0f / 3.0f);
    static const float kRankFactor[4] = {0.1f, 0.33f, 0.66f, 1.0f};
    factor = factor * kRankFactor[rank < 0 ? 0 : rank > 3 ? 3 : rank];
    experience = experience + factor * amount;
    // At most one level is gained per call, and the threshold must be exceeded, not just met.
    // Surplus experience is kept, so a later call can raise the next level.
    if (experience > LeaderSkillThreshold(skill + 1) && skill < max_skill)
        SetSkill(skill + 1);
}

// Share of the way from this level's floor to the next, 0 to 1. Skill 2 with 25 experience gives
// (25 - 20) / (40 - 20) = 0.25. It is not a pure query: experience below the floor is raised to
// it, which is why GetEffectiveSkill and GetTooltip are not const either.
float CLeader::GetExperienceProgress()
{
    const float low = LeaderSkillThreshold(skill);
    const float high = LeaderSkillThreshold(skill + 1);
    if (experience < low) {
        experience = low;
        return 0.0f;
    }
    // Also covers equal bounds, which clamped levels outside the table produce, and so avoids a
    // division by zero.
    if (experience >= high || high <= low)
        return 1.0f;
    return (experience - low) / (high - low);
}

float CLeader::GetEffectiveSkill() { return static_cast<float>(skill) + GetExperienceProgress(); }

// Moves one rank up, towards 0, and does nothing at rank 0. Unless keepSkill is set, the leader
// pays with one skill level but keeps the same relative progress within the new level.
void CLeader::Promote(bool keepSkill)
{
    if (rank <= 0)
        return;
    rank = rank - 1;
    NoteLeaderInputs(this);
    if (BattleHistoryList)
        BattleHistoryList->RecordRank(this, rank);
    if (keepSkill)
        return;
    // Must be read before the skill changes, because the progress is measured against the old
    // level's bounds.
    const float fraction = GetExperienceProgress();
    if (skill > 0)
        SetSkill(skill - 1);
    // Max_skill may lie more than one level below, so the reduced skill is capped as well.
    if (skill > max_skill)
        SetSkill(max_skill);
    // Puts the saved share into the new level's range. Skill 3 with 60 experience is halfway from
    // 40 to 80; at skill 2 that becomes 20 + 0.5 * 20 = 30.
    const float low = LeaderSkillThreshold(skill);
    experience = low + fraction * (LeaderSkillThreshold(skill + 1) - low);
}

// Numbers outside the table are ignored. Adding a trait the leader already has posts no message
// and records no history, though the inputs are still noted.
void CLeader::AddTrait(int32_t trait, bool notify)
{
    if (trait < 0 || trait >= kLeaderTraitCount)
        return;
    const uint32_t bit = 1u << trait;
    // The bit is tested here and again for the history before it is set below; setting it first
    // would silence both. The message goes out just for a leader with a unit in a human-controlled
    // country.
    if (!(traits & bit) && notify && country && unit && country->IsHumanControlled()) {
        char title[192];
        FormatText(title, sizeof title, "%s %s", GetRankName(), name.c_str());
        CGameMessages::PostSplit3WithTarget(182, country->GetIndex(), title, GetLeaderTraitName(trait), "",
                                            GetId());
    }
    if (!(traits & bit) && BattleHistoryList)
        BattleHistoryList->RecordTrait(this, trait);
    traits |= bit;
    NoteLeaderInputs(this);
}

const char* GetLeaderRankName(int32_t category, int32_t rank)
{
    static const char* const kKeys[3][4] = {
        {"RANKNAME_1", "RANKNAME_2", "RANKNAME_3", "RANKNAME_4"},
        {"RANKNAME_N1", "RANKNAME_N2", "RANKNAME_N3", "RANKNAME_N4"},
        {"RANKNAME_A1", "RANKNAME_A2", "RANKNAME_A3", "RANKNAME_A4"},
    };
    // Unknown categories use the land names, and ranks past 3 use the last column: rank 25 in
    // category 0 gives RANKNAME_4.
    const int32_t column = category == 1 || category == 2 ? category : 0;
    return TextDB.GetText(kKeys[column][rank < 0 ? 0 : rank > 3 ? 3 : rank]);
}

const char* CLeader::GetRankName() const { return GetLeaderRankName(category, rank); }

const char* CLeader::GetCategoryName() const
{
    return TextDB.GetText(kLeaderCategoryKeys[category == 1 || category == 2 ? category : 0]);
}

const char* GetLeaderTraitName(int32_t trait)
{
    return trait >= 0 && trait < kLeaderTraitCount ? TextDB.GetText(kLeaderTraitKeys[trait]) : "";
}

// Reverse of TraitFromToken for numbers in the table. A number outside it yields the token of
// entry 5, "engineer".
int32_t TraitToToken(int32_t trait)
{
    BuildKeywordMap();
    return LookupKeywordId(kLeaderTraitKeywords[trait >= 0 && trait < kLeaderTraitCount ? trait : 5]);
}

int32_t TraitFromToken(int32_t token)
{
    BuildKeywordMap();
    for (int32_t t = 0; t < kLeaderTraitCount; ++t)
        if (LookupKeywordId(kLeaderTraitKeywords[t]) == token)
            return t;
    // An unmatched token gives the index of "spotter", so the result alone does not tell a caller
    // that nothing matched.
    return 13;
}

// Weights are shares of 100. With {10, 20, 70, 0, 0, 0} a roll of 25 becomes 15, then -5, and
// picks index 1. If the weights add up to less than 100, the rolls left over fall through to index
// 0.
int32_t PickWeightedIndex(const int32_t weights[6])
{
    int32_t left = plat::Random() % 100;
    for (int32_t i = 0; i < 6; ++i) {
        left -= weights[i];
        if (left < 0)
            return i;
    }
    return 0;
}

// Schedules an event naming this leader, with today's date, and changes nothing in the leader
// itself. The receiver is addressed by countryId, not through the country pointer.
void CLeader::Kill()
{
    auto* event = new CCatalogueEvent(_CKVEVT_KILL_LEADER_, CObjectId(kKindCountry, static_cast<uint32_t>(countryId)));
    event->SetId(14, GetId());
    ScheduleEventBroadcast(event, Today());
}

// Rebuilds the member string and returns a reference to it, so the text lasts until the next call
// or the leader's end. The database texts serve as format strings, and their placeholders must
// suit the arguments passed here.
const std::string& CLeader::GetTooltip()
{
    char line[256];
    tooltip.clear();
    FormatText(line, sizeof line, "%s %s\n", GetRankName(), name.c_str());
    tooltip += line;
    const char* commandKey = category == 1 ? "CANCOMMANDN" : category == 2 ? "CANCOMMANDA" : "CANCOMMAND";
    FormatText(line, sizeof line, TextDB.GetText(commandKey), GetCommandLimit());
    tooltip += line;
    tooltip += '\n';
    FormatText(line, sizeof line, TextDB.GetText("LEADER_SKILL"), skill);
    tooltip += line;
    tooltip += '\n';
    FormatText(line, sizeof line, TextDB.GetText("LEADER_EXP"), static_cast<double>(GetExperienceProgress() * 100.0f));
    tooltip += line;
    if (RetirementSwitchOn()) {
        tooltip += '\n';
        FormatText(line, sizeof line, TextDB.GetText("LEADER_RETIREMENT"), ry);
        tooltip += line;
    }
    return tooltip;
}

CLeader* FindLeaderById(const CObjectId& leaderId)
{
    // Leaders the game makes itself carry run-time ids.
    if (leaderId.kind != kKindLeader && leaderId.kind < kKindDynamicBase)
        return nullptr;
    // The cast yields null when the id is unregistered and also when it belongs to an object that
    // is no leader.
    return dynamic_cast<CLeader*>(FindRegisteredObject(leaderId));
}

// --- The full block ---

int32_t CLeader::LoadFromScript(CStatementReader& reader, CLeader** named)
{
    // Raised before reading, since a block that fails halfway may already have changed a leader.
    ++LeaderInputsWorld;
    CLeader* target = this;
    bool taken = false;
    int32_t yearsRead = 0;
    for (;;) {
        const int32_t r = NextInBlock(reader);
        if (r == -1)
            return -1;
        if (r == 0)
            break;
        const int32_t key = reader.lhs.kind;
        const char* text = reader.rhs.text;
        if (key == kKeyId) {
            CObjectId named;
            if (ValueIsBlock(reader)) {
                if (ReadObjectId(named, reader) == -1)
                    return -1;
            } else {
                named = CObjectId(kKindLeader, uint32_t(TextToInt(text)));
            }
            // A registered id marks this object as surplus whatever kind of object holds it.
            // Values are redirected just when the holder really is a leader; otherwise they stay
            // here, and the caller still gets -3.
            if (CRegisteredReceiver* holder = FindRegisteredObject(named)) {
                taken = true;
                if (named.kind == kKindLeader)
                    if (auto* existing = dynamic_cast<CLeader*>(holder))
                        target = existing;
            } else if (!named.IsNull()) {
                SetId(named);
            }
            // ReadObjectId has already consumed a block value, so this must bypass the block skip
            // at the end of the loop.
            continue;
        }
        if (key == QV_KW("name")) {
            if (ValueIsText(reader))
                target->name = text;
        } else if (key == QV_KW("tag")) {
            // The home country goes to this leader whatever the id named.
            tagCountryId = static_cast<int32_t>(GetCountryIdByTag(text));
        } else if (key == QV_KW("picture")) {
            target->SetPicture(text);
        } else if (key == QV_KW("category") || key == kKeyType) {
            int32_t found = -1;
            for (int32_t c = 0; c < 3; ++c)
                if (reader.rhs.kind == LookupKeywordId(kLeaderCategoryKeywords[c]))
                    found = c;
            if (found >= 0)
                target->SetCategory(found);
            else
                reader.ReportError("unknown leader type");
        } else if (key == QV_KW("location")) {
            if (ValueIsNumber(reader)) {
                const int32_t value = TextToInt(text);
                // Location is stored in 16 bits; without the upper limit a value such as 65537
                // would wrap to province 1.
                if (IsProvinceIdInMap(value) && value <= 0xFFFF) {
                    target->location = static_cast<uint16_t>(value);
                } else {
                    LogDebug("\tERROR : Leader location %d is no province in %s, line ~%d\n", value,
                             reader.FileName(), reader.MessageLine());
                    ++ExternalErrorCount;
                    target->location = 0;
                }
            }
        } else if (key == QV_KW("rank")) {
            if (ValueIsNumber(reader)) {
                const int32_t value = TextToInt(text);
                if (value >= 0 && value <= 3) {
                    target->rank = value;
                } else {
                    LogDebug("\tERROR : Leader rank %d out of range in %s, line ~%d\n", value, reader.FileName(),
                             reader.MessageLine());
                    ++ExternalErrorCount;
                    target->rank = 0;
                }
            }
        } else if (key == kKeyY || key == QV_KW("rank_year")) {
            // The years go to this leader from rank 3 down; a fifth is ignored.
            if (yearsRead < 4)
                rank_year[3 - yearsRead++] = TextToInt(text);
        } else if (key == QV_KW("max_skill")) {
            target->max_skill = TextToInt(text);
        } else if (key == QV_KW("startyear")) {
            target->startyear = TextToInt(text);
        } else if (key == QV_KW("endyear")) {
            target->endyear = TextToInt(text);
        } else if (key == QV_KW("ry")) {
            target->ry = TextToInt(text);
        } else if (key == QV_KW("skill")) {
            target->SetSkill(TextToInt(text));
        } else if (key == QV_KW("experience")) {
            const float value = static_cast<float>(TextToReal(text));
            target->experience = value < 0.0f ? 0.0f : value;
        } else if (key == QV_KW("loyalty") || key == QV_KW("ideal_rank")) {
            target->loyalty = TextToInt(text);
        } else if (key == QV_KW("trait")) {
            // Notify is false, so loading a trait posts no message to the player.
            target->AddTrait(TraitFromToken(reader.rhs.kind), false);
        } else if (key == QV_KW("dormant")) {
            // The list takes the target's id as it stands at this moment, so the id has to be read
            // before this field. The Contains test prevents a second entry when the leader is read
            // again.
            target->dormant = ValueIsYes(reader);
            if (target->dormant)
                if (CLinkedList<CObjectId>* list = GlobalData.GetDormantLeaders())
                    if (!list->Contains(target->GetId()))
                        list->AddTail(target->GetId());
        } else if (key == QV_KW("special") || key == QV_KW("remark")) {
        } else {
            reader.ReportError("Leader : unexpected field");
            return -2;
        }
        // Steps over a block given as the value of a field handled above, so that the next pass
        // starts at the next field and not inside that block.
        if (ValueIsBlock(reader) && !SkipScriptBlock(reader))
            return -1;
    }
    // The closing steps run on this leader, even when the id sent the values elsewhere.
    SetCountry(::GetCountry(reader.currentCountry));
    // Without a tag the home country is the one being read. Write relies on this when it leaves
    // out a tag equal to countryId.
    if (tagCountryId == 0)
        tagCountryId = static_cast<int32_t>(reader.currentCountry);
    if (experience < LeaderSkillThreshold(skill))
        experience = LeaderSkillThreshold(skill);
    if (taken) {
        // The caller receives the leader that took the values, or null when the id belonged to
        // something else and the values stayed here.
        if (named)
            *named = target != this ? target : nullptr;
        return -3;
    }
    // A block without an id gets a run-time one. Its kind is set to kKindDynamicBase, which
    // FindLeaderById accepts beside kKindLeader.
    if (GetId().IsNull()) {
        CObjectId fresh = NewDynamicId();
        fresh.kind = kKindDynamicBase;
        SetId(fresh);
    }
    return 0;
}

// Builds the block LoadFromScript reads. Several fields are left out at particular values, such as
// rank 3, skill 0 or location 0, so changing a default means changing the condition here too. The
// returned node was made with new and is left to the caller.
CScriptNode* CLeader::Write() const
{
    auto* block = new CBlockNode();
    AddNodePair(block, kKeyId, new CIdNode(GetId()));
    AddStringPair(block, QV_KW("name"), name.c_str());
    if (tagCountryId != countryId || unit)
        AddCountryPair(block, QV_KW("tag"), static_cast<uint32_t>(tagCountryId));
    if (!picture.empty())
        AddStringPair(block, QV_KW("picture"), picture.c_str());
    AddTokenPair(block, QV_KW("category"), LookupKeywordId(kLeaderCategoryKeywords[category >= 0 && category <= 2 ? category : 0]));
    if (location != 0)
        AddIntPair(block, QV_KW("location"), location);
    if (rank != 3)
        AddIntPair(block, QV_KW("rank"), rank);
    // Written from rank 3 down to 0, the order in which LoadFromScript assigns the years by
    // position.
    for (int32_t r = 3; r >= 0; --r)
        AddIntPair(block, kKeyY, rank_year[r]);
    AddIntPair(block, QV_KW("max_skill"), max_skill);
    // A start year already reached no longer affects IsActiveCommander, so it is dropped.
    if (LeaderYear() < startyear)
        AddIntPair(block, QV_KW("startyear"), startyear);
    if (RetirementSwitchOn() && ry != 3000)
        AddIntPair(block, QV_KW("ry"), ry);
    if (skill != 0)
        AddIntPair(block, QV_KW("skill"), skill);
    // Experience at the level's floor need not be stored, because loading lifts it to the floor of
    // the skill.
    if (experience > LeaderSkillThreshold(skill))
        AddFloatPair(block, QV_KW("experience"), experience);
    for (int32_t t = 0; t < kLeaderTraitCount; ++t)
        if (traits & (1u << t))
            AddTokenPair(block, QV_KW("trait"), TraitToToken(t));
    return block;
}

// --- Leader tables ---

LeaderTable::~LeaderTable()
{
    for (CLinkedListNode<CLeader*>* n = head; n; n = n->next) {
        delete n->value;
        n->value = nullptr;
    }
}

// Returns 0 both at the end of the block and when reading breaks off, so the caller cannot tell
// these apart; -2 reports an unknown field. Entries whose value is not a block are passed over.
int32_t LeaderTable::Read(CStatementReader& reader)
{
    for (;;) {
        const int32_t r = NextInBlock(reader);
        if (r == -1 || r == 0)
            return 0;
        const int32_t key = reader.lhs.kind;
        if (key != QV_KW("leader") && key != QV_KW("historicalleader")) {
            reader.ReportError("LeaderTable : unexpected field");
            return -2;
        }
        if (!ValueIsBlock(reader))
            continue;
        auto* leader = new CLeader();
        const int32_t result = leader->LoadFromScript(reader);
        // -3: the values went to a leader that exists; this one holds nothing of its own.
        if (result == -3 || result == -1) {
            delete leader;
            if (result == -1)
                return 0;
            continue;
        }
        // Added before the -2 check, so a leader whose block stopped at an unknown field still has
        // an owner and is freed with the table.
        AddTail(leader);
        if (result == -2)
            return -2;
    }
}

CBlockNode* LeaderTable::Write() const
{
    auto* block = new CBlockNode();
    for (const CLinkedListNode<CLeader*>* n = head; n; n = n->next)
        if (n->value)
            AddNodePair(block, QV_KW("historicalleader"), n->value->Write());
    return block;
}

// Exact match on the name. With duplicates the first in list order wins, and a null text finds
// nothing.
CLeader* LeaderTable::FindByName(const char* text) const
{
    for (const CLinkedListNode<CLeader*>* n = head; n; n = n->next)
        if (n->value && text && n->value->name == text)
            return n->value;
    return nullptr;
}

// Reads the short form from WriteChanges. The id redirects the later fields as in LoadFromScript,
// and -3 is returned whenever it was already registered, even to this same leader. The country is
// left alone and no run-time id is made.
int32_t CLeader::ReadChanges(CStatementReader& reader)
{
    ++LeaderInputsWorld;
    CLeader* target = this;
    bool taken = false;
    for (;;) {
        const int32_t r = NextInBlock(reader);
        if (r == -1)
            return -1;
        if (r == 0)
            return taken ? -3 : 0;
        const int32_t key = reader.lhs.kind;
        if (key == kKeyId || key == QV_KW("id")) {
            CObjectId named;
            if (ValueIsBlock(reader)) {
                if (ReadObjectId(named, reader) == -1)
                    return -1;
            } else {
                named = CObjectId(kKindLeader, uint32_t(TextToInt(reader.rhs.text)));
            }
            if (CRegisteredReceiver* holder = FindRegisteredObject(named)) {
                taken = true;
                if (named.kind == kKindLeader)
                    if (auto* leader = dynamic_cast<CLeader*>(holder))
                        target = leader;
            } else if (named != kNullId) {
                SetId(named);
            }
            continue;
        }
        if (key == QV_KW("rank")) {
            if (ValueIsNumber(reader)) {
                // Ranks index the command limits: one outside 0..3 is refused, not stored.
                const int32_t value = TextToInt(reader.rhs.text);
                if (value >= 0 && value <= 3) {
                    target->rank = value;
                } else {
                    LogDebug("\tERROR : Leader rank %d out of range in %s, line ~%d\n", value, reader.FileName(),
                             reader.MessageLine());
                    ++ExternalErrorCount;
                }
            }
        } else if (key == QV_KW("skill")) {
            target->SetSkill(TextToInt(reader.rhs.text));
        } else if (key == QV_KW("experience")) {
            const float value = static_cast<float>(TextToReal(reader.rhs.text));
            target->experience = value < 0.0f ? 0.0f : value;
        } else if (key == QV_KW("trait")) {
            // Here trait is the whole mask as one number and replaces the old set, whereas the
            // full block names one trait per field. A value of 5 sets bits 0 and 2, without
            // messages or history.
            target->traits = uint32_t(TextToInt(reader.rhs.text));
        } else {
            reader.ReportError("Leader : unexpected field");
            return -2;
        }
        if (ValueIsBlock(reader) && !SkipScriptBlock(reader))
            return -1;
    }
}

// Counterpart of ReadChanges. Traits go out as one integer mask, so this form depends on the bit
// order of the trait tables.
CScriptNode* CLeader::WriteChanges() const
{
    auto* block = new CBlockNode();
    AddNodePair(block, QV_KW("id"), new CIdNode(GetId()));
    if (rank != 3)
        AddIntPair(block, QV_KW("rank"), rank);
    if (skill != 0)
        AddIntPair(block, QV_KW("skill"), skill);
    if (experience > LeaderSkillThreshold(skill))
        AddFloatPair(block, QV_KW("experience"), experience);
    if (traits != 0)
        AddIntPair(block, QV_KW("trait"), int32_t(traits));
    return block;
}

// Looks up the limit at the category's first index plus the rank. A naval leader of rank 2 uses 46
// + 2 = 48, and rank 25 is cut to 3 and uses 49. Negative ranks and unknown categories give 1.
int32_t CLeader::GetCommandLimit() const
{
    // Every rank below 3, the generated leaders' 25 among them, commands as rank 3.
    if (rank < 0)
        return 1;
    static constexpr int32_t kFirst[3] = {38, 46, 42};
    if (category < 0 || category > 2)
        return 1;
    return GameConstants.combat.integer[kFirst[category] + (rank > 3 ? 3 : rank)];
}
