// The construction section of the AI preferences.
#include <cstddef>
#include <iterator>

#include "country/prefs/AIPrefsReading.h"
#include "country/prefs/AIPrefsSections.h"
#include "core/ScriptKeywords.h"
#include "map/Province.h"

namespace {

using Prefs = CAIConstructionPrefs;

// A building setting is stored as its position here: 0 yes, 1 no, 2 atwar, 3 not_atwar. Read and
// SettingWord both depend on this order, so a new word goes at the end and the limit of 4 in both
// must grow with it.
const char* const kSettingWords[] = {"yes", "no", "atwar", "not_atwar"};

using SettingKey = aiprefs::MemberKey<Prefs, int32_t>;
// Read turns the word after any of these keys into a setting number through the member pointer. A
// row added here is read but not written, because Write spells out its own keys.
const SettingKey kSettingKeys[] = {
    {"AA_batteries", &Prefs::AA_batteries}, {"coastal_fort", &Prefs::coastal_fort},
    {"radar_station", &Prefs::radar_station}, {"air_base", &Prefs::air_base},
    {"naval_base", &Prefs::naval_base},     {"nuclear_reactor", &Prefs::nuclear_reactor},
    {"rocket_test", &Prefs::rocket_test},   {"land_fort", &Prefs::land_fort},
};

using NumberKey = aiprefs::MemberKey<Prefs, int32_t>;
// These take the plain integer as it comes, with no range check in Read.
const NumberKey kNumberKeys[] = {
    {"transports", &Prefs::transports},         {"escorts", &Prefs::escorts},
    {"max_AA_level", &Prefs::max_AA_level},     {"max_coastal_level", &Prefs::max_coastal_level},
    {"max_radar", &Prefs::max_radar},           {"max_air_base", &Prefs::max_air_base},
    {"max_naval_base", &Prefs::max_naval_base}, {"max_land_level", &Prefs::max_land_level},
    {"max_nuclear", &Prefs::max_nuclear},       {"max_rocket", &Prefs::max_rocket},
    {"force_ic_until", &Prefs::force_ic_until}, {"ic_end_year", &Prefs::ic_end_year},
};

using ProvinceListKey = aiprefs::MemberKey<Prefs, CLinkedList<int32_t>>;
// ClearLists and Read both walk this table, so a row added here is emptied and filled without
// further code. The fort_borders list stays out of it because it is filled from country tags, not
// from numbers.
const ProvinceListKey kProvinceListKeys[] = {
    {"AA_provs", &Prefs::AA_provs},           {"coastal_fort_provs", &Prefs::coastal_fort_provs},
    {"radar_provs", &Prefs::radar_provs},     {"air_base_provs", &Prefs::air_base_provs},
    {"naval_base_provs", &Prefs::naval_base_provs}, {"fort_provs", &Prefs::fort_provs},
    {"IC_provs", &Prefs::IC_provs},
};

/** The checks of one province id, with the messages that name its key. */
void CheckProvince(const CStatementReader& reader, const char* key, int32_t id)
{
    // The id must pass this test before the lookup below, since the province pointer is then read
    // without a null check.
    if (!aiprefs::IsValidProvince(id)) {
        aiprefs::LogError("\tERROR : Invalid Province ID [%d] in construction '%s' section in %s, line ~ %d\n", id, key,
                          reader.FileName(), reader.MessageLine());
        return;
    }
    // From here on the checks merely log. The caller has already stored the id, and a failed check
    // does not take it back.
    const CProvince* p = GetProvince(uint32_t(id));
    if (!p->IsLand()) {
        aiprefs::LogError("\tERROR : Specified province ID [%d] (%s) in construction '%s' section is not land! %s, "
                          "line ~ %d\n",
                          id, p->GetName(), key, reader.FileName(), reader.MessageLine());
        return;
    }
    // The extra tests are chosen by the statement's key in reader.lhs, while the key argument
    // feeds the messages. A land province in coastal_fort_provs that is not coastal gets that one
    // message and is not tested for a beach as well.
    if (aiprefs::KeyIs(reader.lhs, "coastal_fort_provs")) {
        if (!p->coastal)
            aiprefs::LogError("\tERROR : Specified province ID [%d] (%s) in construction '%s' section is not coastal! "
                              "%s, line ~ %d\n",
                              id, p->GetName(), key, reader.FileName(), reader.MessageLine());
        else if (p->beach == 0)
            aiprefs::LogError("\tERROR : Specified province ID [%d] (%s) in construction '%s' section has no beach! "
                              "%s, line ~ %d\n",
                              id, p->GetName(), key, reader.FileName(), reader.MessageLine());
    } else if (aiprefs::KeyIs(reader.lhs, "naval_base_provs") && !p->GetNavalBase()) {
        aiprefs::LogError("\tERROR : Specified province ID [%d] (%s) in construction '%s' section cannot have a port! "
                          "%s, line ~ %d\n",
                          id, p->GetName(), key, reader.FileName(), reader.MessageLine());
    }
}

/** Numbers up to the closing brace, a repeated one added once; a token that is no number is
 *  reported and ends the list: 0 at the brace, -1 at the end of the file, -2 after such a token. */
int32_t ReadProvinceNumbers(CStatementReader& reader, CLinkedList<int32_t>& list)
{
    // The opening brace must already be behind the reader, because the first token looked at
    // counts as list content. With "5, 7 5 }" ahead, the list becomes 5, 7 and the result is 0.
    for (;;) {
        const ScriptToken& next = reader.Peek();
        if (next.kind == kTokenCloseBrace) {
            reader.Next();
            return 0;
        }
        if (next.kind == kTokenEnd)
            return -1;
        // Commas are optional separators: "3, 4" and "3 4" give the same list.
        if (next.kind == kTokenComma) {
            reader.Next();
            continue;
        }
        // The bad token is peeked at and not taken, and the numbers before it stay in the list.
        // This message does not depend on ValidationSwitch, unlike the one for duplicates, because
        // here the rest of the list is lost.
        if (next.kind != kTokenNumber) {
            aiprefs::LogError("\tERROR : Invalid entry (%s) in '%s' list in %s, line %d; the rest of the list is not "
                              "read.\n",
                              next.text, reader.lhs.text, reader.FileName(), reader.MessageLine());
            return -2;
        }
        // Once taken, the number is the lexer's current token, so its text is read from there and
        // not through the peeked reference.
        reader.Next();
        const int32_t value = TextToInt(reader.lexer->token.text);
        if (!list.Contains(value))
            list.AddTail(value);
        else if (ValidationSwitch)
            aiprefs::LogError("\tERROR : Duplicated value (%s) [int] in '%s' list in %s, line %d.\n",
                              reader.lexer->token.text, reader.lhs.text, reader.FileName(), reader.MessageLine());
    }
}

// The range test comes before the array access, so a number outside 0 to 3 is written as "no", the
// same word Read falls back to.
const char* SettingWord(int32_t setting) { return setting >= 0 && setting < 4 ? kSettingWords[setting] : "no"; }

}  // namespace

// Empties the lists alone; settings, limits and single provinces keep their values.
void CAIConstructionPrefs::ClearLists()
{
    for (const ProvinceListKey& k : kProvinceListKeys)
        (this->*k.member).RemoveAll();
    fort_borders.RemoveAll();
}

// Tries the three key tables in turn, then the keys that need their own handling. Nothing is reset
// at the start, so a field whose key is absent keeps the value it had. The result is -2 for an
// unknown key and 0 for every other way out, including a list that broke off.
int32_t CAIConstructionPrefs::Read(CStatementReader& reader)
{
    CLinkedList<int32_t> seen;
    for (;;) {
        const int32_t r = reader.ReadStatement();
        if (r == 0) {
            // A result of 0 means the closing brace is next but not yet taken; it is consumed here
            // so the caller goes on after the section.
            reader.Next();
            return 0;
        }
        if (r != 1)
            return 0;  // the end of the file, or a statement without "=" ends the section
        reader.NoteSection(seen);
        const ScriptToken& v = reader.rhs;
        // Set by the first table that knows the key. It keeps the later tables from trying the
        // same statement and the chain at the bottom from reporting it as unknown.
        bool done = false;
        for (const SettingKey& k : kSettingKeys) {
            if (done || !aiprefs::KeyIs(reader, k.key))
                continue;
            done = true;
            int32_t setting = -1;
            for (int32_t s = 0; s < 4; ++s)
                if (aiprefs::KeyIs(v, kSettingWords[s]))
                    setting = s;
            // No word matched, so the building is set to "no" (1) whether or not the message is
            // logged. For example "atwar" stores 2, while "sometimes" stores 1.
            if (setting < 0) {
                setting = 1;
                if (ValidationSwitch)
                    aiprefs::LogError("\tERROR : Invalid construction setting [%s] for building type [Valid values "
                                      "are: yes, no, atwar, not_atwar]!\n",
                                      v.text);
            }
            this->*k.member = setting;
        }
        for (const NumberKey& k : kNumberKeys)
            if (!done && aiprefs::KeyIs(reader, k.key)) {
                this->*k.member = aiprefs::Int(v);
                done = true;
            }
        for (const ProvinceListKey& k : kProvinceListKeys) {
            if (done || !aiprefs::KeyIs(reader, k.key))
                continue;
            done = true;
            CLinkedList<int32_t>& list = this->*k.member;
            // Emptied first, so a second list under the same key replaces the earlier one instead
            // of adding to it.
            list.RemoveAll();
            const int32_t end = ReadProvinceNumbers(reader, list);
            // The checks run over the finished list, in which repeats are already dropped, so an
            // id given twice is checked once.
            if (ValidationSwitch)
                for (auto* node = list.head; node; node = node->next)
                    CheckProvince(reader, k.key, node->value);
            // The list stopped without its closing brace, so the reader's place in the section is
            // uncertain and the section ends here. What was read so far is kept.
            if (end != 0)
                return 0;
        }
        if (done)
            continue;
        if (aiprefs::KeyIs(reader, "max_factor"))
            max_factor = aiprefs::Real(v);
        else if (aiprefs::KeyIs(reader, "ic_at_war"))
            ic_at_war = aiprefs::Bool(v);
        else if (aiprefs::KeyIs(reader, "nuclear_reactor_prov") || aiprefs::KeyIs(reader, "rocket_test_prov")) {
            // Both keys share this branch; the flag picks the field to set and the name shown in
            // the messages.
            const bool nuclear = aiprefs::KeyIs(reader, "nuclear_reactor_prov");
            (nuclear ? nuclear_reactor_prov : rocket_test_prov) = aiprefs::Int(v);
            if (ValidationSwitch)
                CheckProvince(reader, nuclear ? "nuclear_reactor_prov" : "rocket_test_prov", aiprefs::Int(v));
        } else if (aiprefs::KeyIs(reader, "fort_borders")) {
            fort_borders.RemoveAll();
            reader.ReadTagList(fort_borders);
        } else {
            // Fields set by earlier statements keep their new values when an unknown key stops the
            // section.
            reader.ReportError("unknown lhs in construction prefs");
            return -2;
        }
    }
}

// Builds a new block and hands it to the caller. The order of the keys is set by the calls below,
// not by the tables used for reading.
CScriptNode* CAIConstructionPrefs::Write()
{
    auto* block = new CBlockNode();
    aiprefs::AddFloat(block, "max_factor", max_factor);
    aiprefs::AddInt(block, "transports", transports);
    aiprefs::AddInt(block, "escorts", escorts);
    // The five kinds that share one pattern: setting, upper limit, province list. The rows point
    // at the member lists without copying them, which is fine because the array lasts no longer
    // than this call.
    const struct {
        const char* setting;
        int32_t value;
        const char* maxKey;
        int32_t maximum;
        const char* listKey;
        const CLinkedList<int32_t>* list;
    } kinds[] = {
        {"AA_batteries", AA_batteries, "max_AA_level", max_AA_level, "AA_provs", &AA_provs},
        {"coastal_fort", coastal_fort, "max_coastal_level", max_coastal_level, "coastal_fort_provs",
         &coastal_fort_provs},
        {"radar_station", radar_station, "max_radar", max_radar, "radar_provs", &radar_provs},
        {"air_base", air_base, "max_air_base", max_air_base, "air_base_provs", &air_base_provs},
        {"naval_base", naval_base, "max_naval_base", max_naval_base, "naval_base_provs", &naval_base_provs},
    };
    // An air_base of 2 with a max_air_base of 4 comes out as air_base "atwar", max_air_base 4,
    // then the air_base_provs list.
    for (const auto& k : kinds) {
        aiprefs::AddWord(block, k.setting, SettingWord(k.value));
        aiprefs::AddInt(block, k.maxKey, k.maximum);
        aiprefs::AddNode(block, k.listKey, aiprefs::IntBlock(*k.list));
    }
    // Land forts are written apart from the loop because they carry a list of border countries as
    // well as a province list.
    aiprefs::AddWord(block, "land_fort", SettingWord(land_fort));
    aiprefs::AddInt(block, "max_land_level", max_land_level);
    aiprefs::AddNode(block, "fort_borders", aiprefs::CountryBlock(fort_borders));
    aiprefs::AddNode(block, "fort_provs", aiprefs::IntBlock(fort_provs));
    aiprefs::AddWord(block, "nuclear_reactor", SettingWord(nuclear_reactor));
    aiprefs::AddInt(block, "max_nuclear", max_nuclear);
    // Zero or less counts as no province and writes no key. Reading such a block back therefore
    // leaves the field untouched; the same holds for rocket_test_prov.
    if (nuclear_reactor_prov > 0)
        aiprefs::AddInt(block, "nuclear_reactor_prov", nuclear_reactor_prov);
    aiprefs::AddWord(block, "rocket_test", SettingWord(rocket_test));
    aiprefs::AddInt(block, "max_rocket", max_rocket);
    if (rocket_test_prov > 0)
        aiprefs::AddInt(block, "rocket_test_prov", rocket_test_prov);
    aiprefs::AddBool(block, "ic_at_war", ic_at_war);
    aiprefs::AddInt(block, "force_ic_until", force_ic_until);
    aiprefs::AddInt(block, "ic_end_year", ic_end_year);
    aiprefs::AddNode(block, "IC_provs", aiprefs::IntBlock(IC_provs));
    return block;
}
