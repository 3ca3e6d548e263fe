// The invasion section of the AI preferences.
#include "country/prefs/AIPrefsReading.h"
#include "country/prefs/AIPrefsSections.h"
#include "map/Province.h"

namespace {

using InvasionFloatKey = aiprefs::MemberKey<CAIInvasionPrefs, float>;

// In the writer's order.
const InvasionFloatKey kInvasionFloatKeys[] = {
    {"base", &CAIInvasionPrefs::base},
    {"random", &CAIInvasionPrefs::random},
    {"coastal", &CAIInvasionPrefs::coastal},
    {"beach", &CAIInvasionPrefs::beach},
    {"distance", &CAIInvasionPrefs::distance},
    {"max_distance", &CAIInvasionPrefs::max_distance},
    {"max_staging_distance", &CAIInvasionPrefs::max_staging_distance},
    {"pocket", &CAIInvasionPrefs::pocket},
    {"island", &CAIInvasionPrefs::island},
    {"enemy", &CAIInvasionPrefs::enemy},
    {"adjacentenemy", &CAIInvasionPrefs::adjacentenemy},
    {"air_base", &CAIInvasionPrefs::air_base},
    {"naval_base", &CAIInvasionPrefs::naval_base},
    {"air_support", &CAIInvasionPrefs::air_support},
};

// The index is the value of `redirect`: priority 0, nearest 1, home 2. Read and Write both rely on
// this order, and both have the 3 written out, so a new word needs changes there too.
const char* const kRedirectWords[] = {"priority", "nearest", "home"};

}  // namespace

// Gives 0 for an invalid id, for a province without an entry and for one whose entry holds 0;
// callers cannot tell these apart.
int32_t CAIInvasionPrefs::GetTargetValue(int32_t province) const
{
    // Checked before the cast below, which would turn -1 into 4294967295.
    if (!IsValidProvinceId(province))
        return 0;
    const ProvinceValueEntry* entry = target.First(uint32_t(province), &ProvinceValueEntry::province);
    return entry ? entry->value : 0;
}

// Read leaves invalid ids in the list, so the id itself is tested as well; membership alone does
// not suffice.
bool CAIInvasionPrefs::IsStagingProvince(int32_t province) const
{
    return IsValidProvinceId(province) && staging_province.Contains(province);
}

// Returns 0 at the section's end, at the file's end and when a target block breaks off, and -2 for
// an unknown key. Members not mentioned keep their value.
int32_t CAIInvasionPrefs::Read(CStatementReader& reader)
{
    CLinkedList<int32_t> seen;
    for (;;) {
        const int32_t r = reader.ReadStatement();
        if (r == 0) {
            reader.Next();
            return 0;
        }
        if (r == -1)
            return 0;
        // A statement without "=" is skipped here, where the garrison and leader sections stop at
        // it.
        if (r == -2)
            continue;
        reader.NoteSection(seen);
        const ScriptToken& v = reader.rhs;
        // The break below leaves just the table loop, so this flag carries the match out to the
        // statement loop.
        bool done = false;
        for (const InvasionFloatKey& k : kInvasionFloatKeys) {
            if (aiprefs::KeyIs(reader, k.key)) {
                this->*k.member = aiprefs::Real(v);
                done = true;
                break;
            }
        }
        if (done)
            continue;
        if (aiprefs::KeyIs(reader, "invasion"))
            invasion = aiprefs::Bool(v);
        else if (aiprefs::KeyIs(reader, "ignore"))
            ignore = aiprefs::Bool(v);
        else if (aiprefs::KeyIs(reader, "help_allies"))
            help_allies = aiprefs::Bool(v);
        else if (aiprefs::KeyIs(reader, "province_priorities"))
            province_priorities = aiprefs::Bool(v);
        else if (aiprefs::KeyIs(reader, "redirect")) {
            // The word home sets 2; a word that is not in the table leaves `redirect` as it was,
            // without a message.
            for (int32_t mode = 0; mode < 3; ++mode)
                if (aiprefs::KeyIs(v, kRedirectWords[mode]))
                    redirect = mode;
        } else if (aiprefs::KeyIs(reader, "staging_province")) {
            staging_province.RemoveAll();
            reader.ReadIntList(staging_province);
            if (!ValidationSwitch)
                continue;
            // Reports only: invalid ids and those that are not land stay in staging_province.
            for (auto* node = staging_province.head; node; node = node->next) {
                const int32_t id = node->value;
                if (!aiprefs::IsValidProvince(id))
                    aiprefs::LogError("\tERROR : Invalid Province ID [%d] in invasion 'staging_province' section in %s, line ~ "
                             "%d!\n",
                             id, reader.FileName(), reader.MessageLine());
                else if (!aiprefs::IsLandProvince(id))
                    aiprefs::LogError("\tERROR : Specified province ID [%d] (%s) in invasion 'staging_province' section is not "
                             "land! %s, line ~ %d\n",
                             id, aiprefs::ProvinceName(id), reader.FileName(), reader.MessageLine());
            }
        } else if (aiprefs::KeyIs(reader, "target")) {
            target.RemoveAll();
            aiprefs::BlockEnd end = aiprefs::BlockEnd::Closed;
            while (aiprefs::NextEntry(reader, end)) {
                const int32_t id = aiprefs::Int(reader.lhs);
                if (!aiprefs::IsValidProvince(id)) {
                    if (ValidationSwitch)
                        aiprefs::LogError("\tERROR : Invalid Province ID [%s] in invasion 'target' section in %s, line %d\n",
                                 reader.lhs.text, reader.FileName(), reader.MessageLine());
                    continue;
                }
                // Appended before the checks, so a target without a beach and a repeated one both
                // stay in the list. Ids outside the map were dropped above.
                target.Append({uint32_t(id), aiprefs::Int(reader.rhs)});
                if (!ValidationSwitch)
                    continue;
                if (GetProvince(uint32_t(id))->beach == 0)
                    aiprefs::LogError("\tERROR : Specified province ID [%d] (%s) in invasion 'target' section has no beach! %s, "
                             "line %d\n",
                             id, aiprefs::ProvinceName(id), reader.FileName(), reader.MessageLine());
                // Includes the entry just appended, so 1 is normal and 2 is the first repeat.
                const int32_t count = target.Count(uint32_t(id), &ProvinceValueEntry::province);
                if (count >= 2)
                    aiprefs::LogError("\tERROR : Province ID [%d] (%s) used %d times in invasion 'target' section in %s, line "
                             "%d!\n",
                             id, aiprefs::ProvinceName(id), count, reader.FileName(), reader.MessageLine());
            }
            // Inside this block a missing "=" does end the section, though the outer loop would
            // skip such a statement.
            if (end != aiprefs::BlockEnd::Closed)
                return 0;
        } else {
            reader.ReportError("ai-prefs : Unexpected field");
            return -2;
        }
    }
}

CScriptNode* CAIInvasionPrefs::Write()
{
    auto* block = new CBlockNode();
    for (const InvasionFloatKey& k : kInvasionFloatKeys)
        aiprefs::AddFloat(block, k.key, this->*k.member);
    aiprefs::AddBool(block, "ignore", ignore);
    aiprefs::AddBool(block, "invasion", invasion);
    aiprefs::AddBool(block, "help_allies", help_allies);
    // Left out when false; Read then leaves the member untouched.
    if (province_priorities)
        aiprefs::AddBool(block, "province_priorities", true);
    // A value outside 0 to 2, such as -1 or 3, is written as nearest and so reads back as 1.
    aiprefs::AddWord(block, "redirect", redirect >= 0 && redirect < 3 ? kRedirectWords[redirect] : "nearest");
    // Empty lists are left out, and since Read clears a list only on meeting its key, reading this
    // back into a filled object keeps the old entries.
    if (!staging_province.IsEmpty())
        aiprefs::AddNode(block, "staging_province", aiprefs::IntBlock(staging_province));
    if (!target.IsEmpty())
        aiprefs::AddNode(block, "target", aiprefs::ProvinceValueBlock(target));
    return block;
}
