// The garrison section of the AI preferences.
#include <cstddef>
#include <iterator>

#include "country/prefs/AIPrefsReading.h"
#include "country/prefs/AIPrefsSections.h"

namespace {

using GarrisonIntKey = aiprefs::MemberKey<CAIGarrisonPrefs, int32_t>;

// In the writer's order: beach before reserves.
const GarrisonIntKey kGarrisonIntKeys[] = {
    {"beach", &CAIGarrisonPrefs::beach},
    {"reserves", &CAIGarrisonPrefs::reserves},
    {"capital", &CAIGarrisonPrefs::capital},
    {"human_border", &CAIGarrisonPrefs::human_border},
    {"war_target", &CAIGarrisonPrefs::war_target},
    {"opposing_alliance", &CAIGarrisonPrefs::opposing_alliance},
    {"claim_threat", &CAIGarrisonPrefs::claim_threat},
    {"unstable_border", &CAIGarrisonPrefs::unstable_border},
    {"home_peace_cap", &CAIGarrisonPrefs::home_peace_cap},
};

using GarrisonFloatKey = aiprefs::MemberKey<CAIGarrisonPrefs, float>;

// Read is the one user of this table. Write names the float keys by hand, because its order puts
// some before the whole numbers and others after them, so a new float needs an entry here and a
// line in Write.
const GarrisonFloatKey kGarrisonFloatKeys[] = {
    {"key_point_prio_mult", &CAIGarrisonPrefs::key_point_prio_mult},
    {"revolt_risk_mult", &CAIGarrisonPrefs::revolt_risk_mult},
    {"war_zone_odds", &CAIGarrisonPrefs::war_zone_odds},
    {"home_multiplier", &CAIGarrisonPrefs::home_multiplier},
    {"overseas_multiplier", &CAIGarrisonPrefs::overseas_multiplier},
};

/** Messages of a province block: invalid id, not land, used several times. */
struct ProvinceMessages {
    // Filled with the statement's left text, the file name and the line. These formats go through
    // the variadic LogError, so their placeholders must keep the argument order used in
    // ReadGarrisonProvinceBlock; a mismatch is undefined behaviour.
    const char* invalid;
    const char* notLand;
    const char* used;
};

const ProvinceMessages kPriorityMessages = {
    "\tERROR : Invalid Province ID [%s] in garrison 'province_priorities' section in %s, line %d!\n",
    "\tERROR : Specified province ID [%d] (%s) in garrison 'province_priorities' section is not land! %s, line %d.\n",
    "\tERROR : Province ID [%d] (%s) used %d times in garrison 'province_priorities' section in %s, line %d!\n"};
const ProvinceMessages kAreaMessages = {
    "\tERROR : Invalid Province ID [%s] in garrison 'area_multiplier' section in %s, line %d!\n",
    "\tERROR : Specified province ID [%d] (%s) in garrison 'area_multiplier' section is not land! %s, line %d\n",
    "\tERROR : Province ID [%d] (%s) used %d times in garrison 'area_multiplier' section in %s, line %d!\n"};

/** Reads a province block; `add` appends the statement's entry and answers the province's count. */
template <typename Add>
aiprefs::BlockEnd ReadGarrisonProvinceBlock(CStatementReader& reader, const ProvinceMessages& messages, Add add)
{
    aiprefs::BlockEnd end = aiprefs::BlockEnd::Closed;
    while (aiprefs::NextEntry(reader, end)) {
        const int32_t id = aiprefs::Int(reader.lhs);
        if (!aiprefs::IsValidProvince(id)) {
            if (ValidationSwitch)
                aiprefs::LogError(messages.invalid, reader.lhs.text, reader.FileName(), reader.MessageLine());
            // An id outside the map is dropped whether or not validation is on; `add` never sees
            // it.
            continue;
        }
        // The entry goes in before the checks, so a province that is not land, or is listed again,
        // is reported yet stays in the list. The count includes the entry just added: 1 for a
        // first mention, and a province listed three times is reported at 2 and again at 3.
        const int32_t count = add(id);
        if (!ValidationSwitch)
            continue;
        if (!aiprefs::IsLandProvince(id))
            aiprefs::LogError(messages.notLand, id, aiprefs::ProvinceName(id), reader.FileName(), reader.MessageLine());
        if (count >= 2)
            aiprefs::LogError(messages.used, id, aiprefs::ProvinceName(id), count, reader.FileName(), reader.MessageLine());
    }
    return end;
}

}  // namespace

void CAIGarrisonPrefs::ClearLists()
{
    country_priorities.RemoveAll();
    province_priorities.RemoveAll();
    area_multiplier.RemoveAll();
}

// Members whose key does not appear keep their value. Returns 0 however the section ends, and -2
// for a key it does not know.
int32_t CAIGarrisonPrefs::Read(CStatementReader& reader)
{
    CLinkedList<int32_t> seen;
    for (;;) {
        const int32_t r = reader.ReadStatement();
        if (r == 0) {
            // The end of the section has to be stepped over here, as NextEntry does for inner
            // blocks; the other exits leave the reader where it stopped.
            reader.Next();
            return 0;
        }
        if (r != 1)
            return 0;  // the end of the file, or a statement without "=" ends the section
        reader.NoteSection(seen);
        const ScriptToken& v = reader.rhs;
        // Shared by both tables: after a match the loops run on, but compare no more keys.
        bool done = false;
        for (const GarrisonIntKey& k : kGarrisonIntKeys)
            if (!done && aiprefs::KeyIs(reader, k.key)) {
                this->*k.member = aiprefs::Int(v);
                done = true;
            }
        for (const GarrisonFloatKey& k : kGarrisonFloatKeys)
            if (!done && aiprefs::KeyIs(reader, k.key)) {
                this->*k.member = aiprefs::Real(v);
                done = true;
            }
        if (done)
            continue;
        // Keys that read no inner block leave this at Closed and so pass the check at the bottom
        // of the loop.
        aiprefs::BlockEnd end = aiprefs::BlockEnd::Closed;
        if (aiprefs::KeyIs(reader, "defend_overseas_beaches"))
            defend_overseas_beaches = aiprefs::Bool(v);
        else if (aiprefs::KeyIs(reader, "ignore")) {
            // A second `ignore` replaces the first instead of adding to it, as with the three
            // block keys below.
            ignore.RemoveAll();
            reader.ReadIntList(ignore);
            // Validation reports ids but removes none. It runs after the whole list has been read,
            // so the line number is only near the id in question, hence the ~ in the messages.
            if (ValidationSwitch)
                for (auto* node = ignore.head; node; node = node->next) {
                    const int32_t id = node->value;
                    if (!aiprefs::IsValidProvince(id))
                        aiprefs::LogError("\tERROR : Invalid Province ID [%d] in garrison 'ignore' section in %s, line ~ %d\n",
                                 id, reader.FileName(), reader.MessageLine());
                    else if (!aiprefs::IsLandProvince(id))
                        aiprefs::LogError("\tERROR : Specified province ID [%d] (%s) in garrison 'ignore' section is not land! "
                                 "%s, line ~ %d\n",
                                 id, aiprefs::ProvinceName(id), reader.FileName(), reader.MessageLine());
                }
        } else if (aiprefs::KeyIs(reader, "country_priorities")) {
            country_priorities.RemoveAll();
            end = aiprefs::ReadCountryValues(
                reader, country_priorities,
                "\tERROR : Invalid country TAG [%s] in garrison 'country_priorities' section in %s, line %d!\n",
                "\tERROR : Country TAG [%s] is used %d times in garrison 'country_priorities' section in %s, line %d!\n");
        } else if (aiprefs::KeyIs(reader, "province_priorities")) {
            province_priorities.RemoveAll();
            // The lambda runs while the reader still stands on the statement that gave the id, so
            // reader.rhs is its value. The id is at least 1 by then, and the cast to unsigned
            // cannot change it.
            end = ReadGarrisonProvinceBlock(reader, kPriorityMessages, [&](int32_t id) {
                province_priorities.Append({uint32_t(id), aiprefs::Int(reader.rhs)});
                return province_priorities.Count(uint32_t(id), &ProvinceValueEntry::province);
            });
        } else if (aiprefs::KeyIs(reader, "area_multiplier")) {
            area_multiplier.RemoveAll();
            end = ReadGarrisonProvinceBlock(reader, kAreaMessages, [&](int32_t id) {
                area_multiplier.Append({id, aiprefs::Real(reader.rhs)});
                return area_multiplier.Count(id, &CAIProvincePriority::province);
            });
        } else {
            reader.ReportError("unknown lhs in garrisonprefs");
            return -2;
        }
        // A block cut off by the file's end or by a statement without "=" ends the whole section,
        // still with 0; entries read before that stay.
        if (end != aiprefs::BlockEnd::Closed)
            return 0;
    }
}

CScriptNode* CAIGarrisonPrefs::Write()
{
    auto* block = new CBlockNode();
    aiprefs::AddBool(block, "defend_overseas_beaches", defend_overseas_beaches);
    aiprefs::AddFloat(block, "key_point_prio_mult", key_point_prio_mult);
    aiprefs::AddFloat(block, "revolt_risk_mult", revolt_risk_mult);
    // Stops one short of the table: of its nine keys the first eight, beach to unstable_border,
    // are written here, and home_peace_cap follows after the floats. It must therefore remain the
    // last entry; with a key added behind it, that key would be left out and home_peace_cap
    // written twice.
    for (size_t i = 0; i + 1 < std::size(kGarrisonIntKeys); ++i)
        aiprefs::AddInt(block, kGarrisonIntKeys[i].key, this->*kGarrisonIntKeys[i].member);
    aiprefs::AddFloat(block, "war_zone_odds", war_zone_odds);
    aiprefs::AddFloat(block, "home_multiplier", home_multiplier);
    aiprefs::AddFloat(block, "overseas_multiplier", overseas_multiplier);
    aiprefs::AddInt(block, "home_peace_cap", home_peace_cap);
    // Written even when empty, unlike the invasion section's lists: an empty block makes Read
    // clear the list, where a missing key would leave it alone.
    aiprefs::AddNode(block, "country_priorities", aiprefs::CountryValueBlock(country_priorities));
    aiprefs::AddNode(block, "province_priorities", aiprefs::ProvinceValueBlock(province_priorities));
    // Built by hand because these values are floats, while ProvinceValueBlock writes whole
    // numbers.
    auto* areas = new CBlockNode();
    for (auto* node = area_multiplier.head; node; node = node->next)
        aiprefs::AddNumberedFloat(areas, node->value->province, node->value->value);
    aiprefs::AddNode(block, "area_multiplier", areas);
    aiprefs::AddNode(block, "ignore", aiprefs::IntBlock(ignore));
    return block;
}
