// The front section of the AI preferences.
#include <cstddef>
#include <iterator>

#include "country/prefs/AIPrefsReading.h"
#include "country/prefs/AIPrefsSections.h"
#include "core/CountryTagHooks.h"

namespace {

using FrontFloatKey = aiprefs::MemberKey<CAIFrontPrefs, float>;

// In the writer's order.
const FrontFloatKey kFrontFloatKeys[] = {
    {"strength", &CAIFrontPrefs::strength},
    {"organisation", &CAIFrontPrefs::organisation},
    {"dig_in", &CAIFrontPrefs::dig_in},
    {"soft_attack", &CAIFrontPrefs::soft_attack},
    {"hard_attack", &CAIFrontPrefs::hard_attack},
    {"ground_defense", &CAIFrontPrefs::ground_defense},
    {"support_defense_prop", &CAIFrontPrefs::support_defense_prop},
    {"river", &CAIFrontPrefs::river},
    {"frozen_attack", &CAIFrontPrefs::frozen_attack},
    {"snow_attack", &CAIFrontPrefs::snow_attack},
    {"blizzard_attack", &CAIFrontPrefs::blizzard_attack},
    {"storm_attack", &CAIFrontPrefs::storm_attack},
    {"muddy_attack", &CAIFrontPrefs::muddy_attack},
    {"largefort", &CAIFrontPrefs::largefort},
    {"smallfort", &CAIFrontPrefs::smallfort},
    {"occupied", &CAIFrontPrefs::occupied},
    {"owned", &CAIFrontPrefs::owned},
    {"jungle_attack", &CAIFrontPrefs::jungle_attack},
    {"mountain_attack", &CAIFrontPrefs::mountain_attack},
    {"swamp_attack", &CAIFrontPrefs::swamp_attack},
    {"forest_attack", &CAIFrontPrefs::forest_attack},
    {"hill_attack", &CAIFrontPrefs::hill_attack},
    {"urban_attack", &CAIFrontPrefs::urban_attack},
    // Written after the integers.
    {"reserve_prop", &CAIFrontPrefs::reserve_prop},
    {"panic_ratio_vs_ai", &CAIFrontPrefs::panic_ratio_vs_ai},
    {"panic_ratio_vs_human", &CAIFrontPrefs::panic_ratio_vs_human},
    {"base_attack_odds", &CAIFrontPrefs::base_attack_odds},
    {"min_attack_odds", &CAIFrontPrefs::min_attack_odds},
    {"max_attack_odds", &CAIFrontPrefs::max_attack_odds},
    {"reinforce_odds", &CAIFrontPrefs::reinforce_odds},
    {"withdraw_odds", &CAIFrontPrefs::withdraw_odds},
};
// The index of "reserve_prop", the first float that Write puts after the integers. A key inserted
// above it must raise this number; otherwise "urban_attack" slips behind the integers. Read does
// not care about the split.
constexpr size_t kFloatsBeforeIntegers = 23;

// The position of a word is the mode number stored in the preferences, so the order must stay as
// it is.
const char* const kDistributionWords[] = {"even", "reactive", "defensive", "offensive", "op_defensive"};

// Mode 3, "offensive", is not compared because it is also the fallback: "offensive" and an unknown
// word both give 3, without a message. "op_defensive" gives 4.
int32_t DistributionOf(const ScriptToken& value)
{
    for (int32_t mode : {0, 1, 2, 4})
        if (aiprefs::KeyIs(value, kDistributionWords[mode]))
            return mode;
    return 3;
}

// Mirrors DistributionOf: 3 and any number outside 0 to 4 become "offensive", and the range is
// tested before the array is indexed.
const char* DistributionWord(int32_t mode)
{
    return mode >= 0 && mode <= 4 && mode != 3 ? kDistributionWords[mode] : "offensive";
}

}  // namespace

// Looks for the key among the floats first, then goes through the integers, modes and blocks.
// Fields whose keys are absent keep their values. An unknown key gives -2; the closing brace, the
// end of the file and a block that broke off give 0.
int32_t CAIFrontPrefs::Read(CStatementReader& reader)
{
    CLinkedList<int32_t> seen;
    for (;;) {
        const int32_t r = reader.ReadStatement();
        if (r == 0) {
            reader.Next();
            return 0;
        }
        if (r != 1)
            return 0;  // the end of the file, or a statement without "=" ends the section
        reader.NoteSection(seen);
        const ScriptToken& v = reader.rhs;
        bool done = false;
        for (const FrontFloatKey& k : kFrontFloatKeys) {
            if (aiprefs::KeyIs(reader, k.key)) {
                this->*k.member = aiprefs::Real(v);
                done = true;
                // This leaves the table loop alone, so the flag is needed to skip the chain below,
                // which would report the float key as unknown.
                break;
            }
        }
        if (done)
            continue;
        // Starts as Closed for every statement, so keys with a plain value pass the test at the
        // bottom. The three block keys hand it on to be set.
        aiprefs::BlockEnd end = aiprefs::BlockEnd::Closed;
        if (aiprefs::KeyIs(reader, "enemy_reinf_days"))
            enemy_reinf_days = aiprefs::Int(v);
        else if (aiprefs::KeyIs(reader, "front_leader_home"))
            front_leader_home = aiprefs::Int(v);
        else if (aiprefs::KeyIs(reader, "front_leader_overseas"))
            front_leader_overseas = aiprefs::Int(v);
        else if (aiprefs::KeyIs(reader, "recklessness")) {
            // A level outside 0 to 3 is dropped without a message: with 2 stored, a 5 in the file
            // leaves 2.
            const int32_t level = aiprefs::Int(v);
            if (level >= 0 && level <= 3)
                recklessness = level;
        } else if (aiprefs::KeyIs(reader, "distrib_vs_ai"))
            distrib_vs_ai = DistributionOf(v);
        else if (aiprefs::KeyIs(reader, "distrib_vs_human"))
            distrib_vs_human = DistributionOf(v);
        else if (aiprefs::KeyIs(reader, "enemy_handicap")) {
            // Emptied before reading, so a repeated section replaces the earlier one. The two
            // texts passed along are the messages for an unknown tag and for a tag used more than
            // once.
            enemy_handicap.RemoveAll();
            end = aiprefs::ReadCountryValues(reader, enemy_handicap,
                                    "\tERROR : Invalid country TAG [%s] in front 'enemy_handicap' section in %s, line %d!\n",
                                    "\tERROR : Country TAG [%s] is used %d times in front 'enemy_handicap' section in "
                                    "%s, line %d!\n");
        } else if (aiprefs::KeyIs(reader, "passivity")) {
            passivity.RemoveAll();
            end = aiprefs::ReadCountryValues(reader, passivity,
                                    "\tERROR : Invalid country TAG [%s] in front 'passivity' section in %s, line %d!\n",
                                    "\tERROR : Country TAG [%s] is used %d times in front 'passivity' section in %s, "
                                    "line %d!\n");
        } else if (aiprefs::KeyIs(reader, "province_priorities")) {
            province_priorities.RemoveAll();
            // Each round leaves the province id in reader.lhs and its weight in reader.rhs. How
            // the block stopped is left in end and judged after the chain.
            while (aiprefs::NextEntry(reader, end)) {
                const int32_t id = aiprefs::Int(reader.lhs);
                // An invalid id is left out of the list whether or not ValidationSwitch is on; the
                // switch decides just about the message.
                if (!aiprefs::IsValidProvince(id)) {
                    if (ValidationSwitch)
                        aiprefs::LogError("\tERROR : Invalid Province ID [%s] in front 'province_priorities' section in %s, "
                                 "line %d\n",
                                 reader.lhs.text, reader.FileName(), reader.MessageLine());
                    continue;
                }
                // Stored before the remaining checks, which log and remove nothing: a sea province
                // or a repeated id stays in the list. Append makes a heap copy that the list
                // deletes when it is emptied.
                province_priorities.Append({id, aiprefs::Real(reader.rhs)});
                if (!ValidationSwitch)
                    continue;
                if (!aiprefs::IsLandProvince(id))
                    aiprefs::LogError("\tERROR : Invalid Province ID [%d] (%s) in front 'province_priorities' section - not a "
                             "land province! %s, line %d\n",
                             id, aiprefs::ProvinceName(id), reader.FileName(), reader.MessageLine());
                // Counted after the append, so the new record is included. The first use gives 1
                // and is quiet, the second reports 2, the third reports 3.
                const int32_t count = province_priorities.Count(id, &CAIProvincePriority::province);
                if (count > 1)
                    aiprefs::LogError("\tERROR : Province ID [%d] (%s) used %d times in front 'province_priorities' section in "
                             "%s, line %d!\n",
                             id, aiprefs::ProvinceName(id), count, reader.FileName(), reader.MessageLine());
            }
        } else {
            reader.ReportError("unknown lhs in frontprefs");
            return -2;
        }
        // A block that did not end at its own brace leaves no sure place to go on from, so the
        // section ends too, keeping the entries already read.
        if (end != aiprefs::BlockEnd::Closed)
            return 0;
    }
}

// Builds a new block for the caller, running through the float table in two parts with the
// integers between them.
CScriptNode* CAIFrontPrefs::Write()
{
    auto* block = new CBlockNode();
    for (size_t i = 0; i < kFloatsBeforeIntegers; ++i)
        aiprefs::AddFloat(block, kFrontFloatKeys[i].key, this->*kFrontFloatKeys[i].member);
    aiprefs::AddInt(block, "recklessness", recklessness);
    aiprefs::AddInt(block, "enemy_reinf_days", enemy_reinf_days);
    aiprefs::AddInt(block, "front_leader_home", front_leader_home);
    aiprefs::AddInt(block, "front_leader_overseas", front_leader_overseas);
    // Picks up where the first loop stopped, from "reserve_prop" to the end of the table, so no
    // float is missed or written twice.
    for (size_t i = kFloatsBeforeIntegers; i < std::size(kFrontFloatKeys); ++i)
        aiprefs::AddFloat(block, kFrontFloatKeys[i].key, this->*kFrontFloatKeys[i].member);
    aiprefs::AddWord(block, "distrib_vs_ai", DistributionWord(distrib_vs_ai));
    aiprefs::AddWord(block, "distrib_vs_human", DistributionWord(distrib_vs_human));
    aiprefs::AddNode(block, "enemy_handicap", aiprefs::CountryValueBlock(enemy_handicap));
    aiprefs::AddNode(block, "passivity", aiprefs::CountryValueBlock(passivity));
    auto* priorities = new CBlockNode();
    // Entries go out in the order they were added, and a province listed twice is written twice.
    for (auto* node = province_priorities.head; node; node = node->next)
        aiprefs::AddNumberedFloat(priorities, node->value->province, node->value->value);
    aiprefs::AddNode(block, "province_priorities", priorities);
    return block;
}
