// The espionage section of the AI preferences.
#include "country/prefs/AIPrefsReading.h"
#include "country/prefs/AIPrefsSections.h"
#include <climits>

#include "core/CountryTagHooks.h"

namespace {

using SpyValueKey = aiprefs::MemberKey<CAISpyPrefsEntry, float>;

// In the writer's order.
const SpyValueKey kSpyValueKeys[] = {
    {"country_priorities", &CAISpyPrefsEntry::country_priorities},
    {"NumberOfSpies", &CAISpyPrefsEntry::number_of_spies},
    {"min_number_of_spies", &CAISpyPrefsEntry::min_number_of_spies},
    {"steal_blueprint", &CAISpyPrefsEntry::steal_blueprint},
    {"minister_assassination", &CAISpyPrefsEntry::minister_assassination},
    {"send_spy", &CAISpyPrefsEntry::send_spy},
    {"smear_campaign", &CAISpyPrefsEntry::smear_campaign},
    {"coup", &CAISpyPrefsEntry::coup},
    {"sabotage_industry", &CAISpyPrefsEntry::sabotage_industry},
    {"nuclear_sabotage", &CAISpyPrefsEntry::nuclear_sabotage},
    {"found_partisans", &CAISpyPrefsEntry::found_partisans},
    {"massmedia", &CAISpyPrefsEntry::massmedia},
    {"counter_espionage", &CAISpyPrefsEntry::counter_espionage},
    {"disrupt_techteam", &CAISpyPrefsEntry::disrupt_techteam},
};

constexpr uint32_t kTemplateCountry = 164;

}  // namespace

// Fills the entry until ReadStatement answers 0 (the block is over, and Next steps past its end)
// or -1 (returns with nothing more taken). A -2 answer skips that statement. Fields without a
// statement keep their values, and what was read before an unexpected field stays set when -2 is
// returned.
int32_t CAISpyPrefsEntry::Read(CStatementReader& reader)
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
        if (r == -2)
            continue;
        reader.NoteSection(seen);
        bool done = false;
        // The table is shared with Write, so a new float setting needs just one row here to be
        // both read and written.
        for (const SpyValueKey& k : kSpyValueKeys)
            if (!done && aiprefs::KeyIs(reader, k.key)) {
                this->*k.member = aiprefs::Real(reader.rhs);
                done = true;
            }
        if (done)
            continue;
        if (aiprefs::KeyIs(reader, "country")) {
            // An unknown tag gives country 0. The entry is still kept under that id; the switch
            // decides only whether the error is logged.
            country = aiprefs::TagCountry(reader.rhs.text);
            if (country == 0 && ValidationSwitch)
                aiprefs::LogError("\tERROR : Invalid country TAG [%s] in spyprefs 'spyprefsdata' section in %s, line %d!\n",
                                  reader.rhs.text, reader.FileName(), reader.MessageLine());
        } else if (aiprefs::KeyIs(reader, "home_defence")) {
            home_defence = aiprefs::Bool(reader.rhs);
        } else {
            reader.ReportError("ai-prefs : Unexpected field");
            return -2;
        }
    }
}

CScriptNode* CAISpyPrefsEntry::Write()
{
    auto* block = new CBlockNode();
    for (const SpyValueKey& k : kSpyValueKeys) {
        // Zero and negative values are left out, and a fresh entry reads them back as its default
        // 0. 3.7 is written as 3. The limit test is needed because 2147483647.0f rounds up to
        // 2147483648, which no int32_t can hold, so the cast would be undefined there.
        const float value = this->*k.member;
        // Whole spies and chances: the fraction is dropped.
        if (value > 0.0f)
            aiprefs::AddInt(block, k.key, value >= 2147483647.0f ? INT32_MAX : static_cast<int32_t>(value));
    }
    if (home_defence)
        aiprefs::AddBool(block, "home_defence", true);
    aiprefs::AddWord(block, "country", ScriptCountryTag(country));
    return block;
}

CAISpyPrefs::~CAISpyPrefs()
{
    // The home-defence entry is held outside `entries`, so it needs its own delete.
    delete home_defence;
    home_defence = nullptr;
}

CAISpyPrefsEntry* CAISpyPrefs::GetCountryEntry(uint32_t country, bool preferHome)
{
    // The home-defence entry is returned whatever `country` says; without one the search goes on
    // by country and may give null.
    if (preferHome && home_defence)
        return home_defence;
    return entries.First(country, &CAISpyPrefsEntry::country);
}

// Unlike GetCountryEntry this does not give null, but it may change the section: an appended entry
// is written by the next Write as a `spyprefsdata` block holding just its country.
CAISpyPrefsEntry* CAISpyPrefs::GetTemplateEntry()
{
    if (CAISpyPrefsEntry* entry = entries.First(kTemplateCountry, &CAISpyPrefsEntry::country))
        return entry;
    auto* entry = new CAISpyPrefsEntry();
    entry->country = kTemplateCountry;
    entries.AddTail(entry);
    return entry;
}

int32_t CAISpyPrefs::Read(CStatementReader& reader)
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
        if (r == -2)
            continue;
        // Tested before NoteSection, so these blocks may repeat without being noted in `seen`.
        if (aiprefs::KeyIs(reader, "spyprefsdata")) {
            auto* entry = new CAISpyPrefsEntry();
            // The block must be read first, since its own `home_defence` flag decides where the
            // entry goes. A later home-defence block replaces an earlier one, while other entries
            // are appended even when their country is already listed.
            entry->Read(reader);
            if (entry->home_defence) {
                delete home_defence;
                home_defence = entry;
            } else {
                entries.AddTail(entry);
            }
            continue;
        }
        reader.NoteSection(seen);
        if (aiprefs::KeyIs(reader, "percentage_on_spies"))
            percentage_on_spies = aiprefs::Real(reader.rhs);
        else if (aiprefs::KeyIs(reader, "percentage_foreign_mission"))
            percentage_foreign_mission = aiprefs::Real(reader.rhs);
        else {
            reader.ReportError("ai-prefs : Unexpected field");
            return -2;
        }
    }
}

CScriptNode* CAISpyPrefs::Write()
{
    auto* block = new CBlockNode();
    aiprefs::AddFloat(block, "percentage_on_spies", percentage_on_spies);
    aiprefs::AddFloat(block, "percentage_foreign_mission", percentage_foreign_mission);
    // The order of the blocks carries no meaning for home defence: Read recognises that entry by
    // its flag, not by coming last.
    for (auto* node = entries.head; node; node = node->next)
        aiprefs::AddNode(block, "spyprefsdata", node->value->Write());
    if (home_defence)
        aiprefs::AddNode(block, "spyprefsdata", home_defence->Write());
    return block;
}
