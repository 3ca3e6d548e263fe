/*
 * Reads and writes one country's AI preferences as script blocks. Read loops over `key = value`
 * statements, stores plain values itself and hands nested blocks to the section members or to the
 * helpers for targets, ratios, country lists and technology. A key that does not appear leaves its
 * member as it was, while a list that does appear is emptied before it is refilled, so later input
 * overrides earlier input key by key. Write builds the matching tree of nodes, and the getters
 * look up per-country values in the lists that Read filled. ValidationSwitch turns on extra checks
 * and messages, and in some helpers it also decides which entries are kept.
 */
#include "country/prefs/AIPrefs.h"

#include "country/prefs/AIPrefsReading.h"
#include "core/CountryTagHooks.h"
#include "core/ObjectRegistry.h"
#include "core/ScriptKeywords.h"
#include "core/ScriptNode.h"
#include "core/StatementReader.h"

// One flag shared by every CAIPrefs object. Read only tests it and never changes it, so the code
// that reads a nested block must set it beforehand and put it back afterwards.
bool CAIPrefs::nestedPrefs = false;

namespace {

// The position of a name here is its index into research_weights, so the order must follow
// AIResearchCategory. For example, "naval_doctrines" stands at index 7, which is the value of
// kResearchNavalDoctrines. Reading and writing both go through this table.
const char* const kWeightKeys[kResearchCategoryCount] = {"infantry",       "armor",          "naval",
                                                         "aircraft",       "industry",       "land_doctrines",
                                                         "secret_weapons", "naval_doctrines", "air_doctrines"};
// The writer's own order of the weights.
const int32_t kWrittenWeights[kResearchCategoryCount] = {
    kResearchArmor,         kResearchInfantry,      kResearchIndustry,     kResearchAircraft,      kResearchNaval,
    kResearchLandDoctrines, kResearchSecretWeapons, kResearchAirDoctrines, kResearchNavalDoctrines};

// A country without an entry gives 0. This differs from a country listed by its bare tag, for
// which ReadCountryListEntry stores 1.
int32_t FirstCountryValue(const CEntryList<CountryListEntry>& list, uint32_t country)
{
    const CountryListEntry* entry = list.First(country, &CountryListEntry::country);
    return entry ? entry->value : 0;
}

// Builds the `TAG = ratio` pairs that ReadRatios takes back. An empty list gives an empty block,
// not null, so the result can be added to a parent without a check.
CBlockNode* CountryRatioBlock(const CEntryList<CountryRatioEntry>& list)
{
    auto* block = new CBlockNode();
    for (auto* node = list.head; node; node = node->next)
        block->AppendChild(
            new CPairNode(new CTokenNode(ScriptCountryTag(node->value->country)), new CFloatNode(node->value->ratio)));
    return block;
}

// Writes only the number of each id. The type part is lost here and comes back on reading, where
// ReadTechList passes 17 to ReadIdList.
CBlockNode* TechnologyIdBlock(const CLinkedList<CObjectId>& list)
{
    auto* block = new CBlockNode();
    for (auto* node = list.head; node; node = node->next)
        block->AppendChild(new CIntNode(static_cast<int32_t>(node->value.id)));
    return block;
}

// The 17 must stay the same as the one ReadTechList gives to ReadIdList, or the check would look
// up ids of another type than those stored.
bool IsPrefsTechnologyRegistered(uint32_t id) { return FindRegisteredObject(CObjectId(17, id)) != nullptr; }

}  // namespace

// The body runs before the members are destroyed, so these three sections are emptied while the
// whole object still exists. The other lists are left to their own destructors.
CAIPrefs::~CAIPrefs()
{
    tech_sharing.Clear();
    garrison.ClearLists();
    construction.ClearLists();
}

// An entry for the country overrides the general max_front_ratio. With the default of 4.0 and a
// single entry of 2.5 for one country, that country gets 2.5 and any other gets 4.0.
float CAIPrefs::GetMaxFrontRatio(uint32_t country) const
{
    const CountryRatioEntry* entry = max_front_ratios.First(country, &CountryRatioEntry::country);
    return entry ? entry->ratio : max_front_ratio;
}

// Combat, befriend and protect are looked up through their index members, which are handed the
// list on each call. Resistance has no index and searches its list directly.
int32_t CAIPrefs::GetCombatValue(uint32_t country) const { return combatIndex.Of(combat, country); }
int32_t CAIPrefs::GetResistanceValue(uint32_t country) const { return FirstCountryValue(resistance, country); }
int32_t CAIPrefs::GetBefriendValue(uint32_t country) const { return befriendIndex.Of(befriend, country); }
int32_t CAIPrefs::GetProtectValue(uint32_t country) const { return protectIndex.Of(protect, country); }

// Plain values, flags, the technology lists, liberate, liberate_nation and no_exp_forces_to are
// not touched here. The task force types do go, including the default ones that the air marshal's
// constructor adds, so types stays empty until something is read into it.
void CAIPrefs::ClearLists()
{
    combat.RemoveAll();
    resistance.RemoveAll();
    befriend.RemoveAll();
    protect.RemoveAll();
    target.RemoveAll();
    demand_claims.RemoveAll();
    exp_force_ratios.RemoveAll();
    max_front_ratios.RemoveAll();
    trade.embargo.RemoveAll();
    trade.favored.RemoveAll();
    tech_sharing.Clear();
    garrison.ClearLists();
    garrison.ignore.RemoveAll();
    front.province_priorities.RemoveAll();
    front.enemy_handicap.RemoveAll();
    front.passivity.RemoveAll();
    construction.ClearLists();
    air_marshal.types.RemoveAll();
}

// Reads single tokens instead of statements, because an entry may be a bare tag or `TAG = value`.
// A bare tag gets the value 1, and `TAG = 50` gets 50. The caller repeats the call until it
// returns false, which happens at the closing brace, consumed here, or at the end of the input.
bool CAIPrefs::ReadCountryListEntry(CStatementReader& reader, CEntryList<CountryListEntry>& list)
{
    const ScriptToken& next = reader.Peek();
    if (next.kind == kTokenCloseBrace) {
        reader.Next();
        return false;
    }
    if (next.kind == kTokenEnd || !reader.Next())
        return false;
    // Copied, not referenced, because reading the `=` and the value moves the lexer on to other
    // tokens, while the tag's text is still needed for the message below.
    const ScriptToken tag = reader.lexer->token;
    const uint32_t country = aiprefs::TagCountry(tag.text);
    if (country == 0) {
        if (ValidationSwitch)
            aiprefs::LogError("\tERROR : Invalid country TAG [%s] in a country list section in %s, line %d\n", tag.text,
                     reader.FileName(), reader.MessageLine());
        // True means "carry on", not "entry added": nothing was appended, but the caller's loop
        // must go on to the next token.
        return true;
    }
    CountryListEntry entry{country, 1};
    if (reader.Peek().kind == kTokenEquals) {
        reader.Next();
        if (reader.Next())
            entry.value = aiprefs::Int(reader.lexer->token);
    }
    // The message takes the list's name from reader.lhs, which still holds the key of the
    // enclosing statement because the entries are read token by token. A repeated tag is reported
    // and still appended.
    if (ValidationSwitch && list.First(country, &CountryListEntry::country))
        aiprefs::LogError("\tERROR : Duplicated country TAG (%s) in '%s' list in %s, line %d.\n", tag.text, reader.lhs.text,
                 reader.FileName(), reader.MessageLine());
    list.Append(entry);
    return true;
}

// What is kept depends on ValidationSwitch. When it is off, each entry with a valid province id is
// appended. When it is on, repeated provinces and values of 0 or less are reported and left out.
// For `10 = 5 10 = 7` the list ends up with two entries when it is off, and only with the value 5
// when it is on.
bool CAIPrefs::ReadTargets(CStatementReader& reader)
{
    target.RemoveAll();
    aiprefs::BlockEnd end = aiprefs::BlockEnd::Closed;
    while (aiprefs::NextEntry(reader, end)) {
        const int32_t province = aiprefs::Int(reader.lhs);
        if (!aiprefs::IsValidProvince(province)) {
            if (ValidationSwitch)
                aiprefs::LogError("\tERROR : Invalid Province ID [%s] in 'target' section in %s, line %d.\n", reader.lhs.text,
                         reader.FileName(), reader.MessageLine());
            continue;
        }
        const ProvinceValueEntry entry{uint32_t(province), aiprefs::Int(reader.rhs)};
        if (!ValidationSwitch) {
            target.Append(entry);
            continue;
        }
        // Must be worked out before the append below, or each entry would find itself and count as
        // repeated.
        const bool repeated = target.First(entry.province, &ProvinceValueEntry::province) != nullptr;
        if (repeated)
            aiprefs::LogError("\tERROR : Province ID [%d] used more then once in 'target' section in %s, line %d.\n", province,
                     reader.FileName(), reader.MessageLine());
        if (entry.value <= 0)
            aiprefs::LogError("\tERROR : Invalid value [%d] (must be > 0) used for province [%d] in 'target' section in %s, "
                     "line %d.\n",
                     entry.value, province, reader.FileName(), reader.MessageLine());
        if (entry.value > 0 && !repeated)
            target.Append(entry);
        // This check only reports. A valid province that is not land has already been appended by
        // now if it passed the two tests above.
        if (!aiprefs::IsLandProvince(province))
            aiprefs::LogError("\tERROR : Invalid Province ID [%d] - not a land province in 'target' section in %s, line %d.\n",
                     province, reader.FileName(), reader.MessageLine());
    }
    return end == aiprefs::BlockEnd::Closed;
}

// The key serves only the messages. An unknown tag is skipped in either mode, but a repeated one
// is dropped only while ValidationSwitch is on; otherwise both entries go into the list.
bool CAIPrefs::ReadRatios(CStatementReader& reader, CEntryList<CountryRatioEntry>& list, const char* key)
{
    list.RemoveAll();
    aiprefs::BlockEnd end = aiprefs::BlockEnd::Closed;
    while (aiprefs::NextEntry(reader, end)) {
        const uint32_t country = aiprefs::TagCountry(reader.lhs.text);
        if (country == 0) {
            if (ValidationSwitch)
                aiprefs::LogError("\tERROR : Invalid country TAG [%s] in '%s' section in %s, line %d.\n", reader.lhs.text, key,
                         reader.FileName(), reader.MessageLine());
            continue;
        }
        if (ValidationSwitch && list.First(country, &CountryRatioEntry::country)) {
            aiprefs::LogError("\tERROR : Country TAG [%s] is used more then once in '%s' section in %s, line %d.\n",
                     reader.lhs.text, key, reader.FileName(), reader.MessageLine());
            continue;
        }
        list.Append({country, aiprefs::Real(reader.rhs)});
    }
    return end == aiprefs::BlockEnd::Closed;
}

// Unregistered ids are reported but stay in the list. The message is used as a format string and
// must take the id as %d, the file name as %s and the line as %d, in that order.
void CAIPrefs::ReadTechList(CStatementReader& reader, CLinkedList<CObjectId>& list, const char* message)
{
    list.RemoveAll();
    reader.ReadIdList(17, list);
    if (!ValidationSwitch)
        return;
    for (auto* node = list.head; node; node = node->next)
        if (!IsPrefsTechnologyRegistered(node->value.id))
            aiprefs::LogError(message, static_cast<int32_t>(node->value.id), reader.FileName(), reader.MessageLine());
}

// Reads the `technology` block, whose keys are the nine weight names and three id lists. A weight
// or list that the block does not name keeps its earlier contents.
int32_t CAIPrefs::ReadTechnology(CStatementReader& reader)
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
        // A statement that cannot be parsed is passed over and the block goes on, whereas the same
        // result in Read ends the reading.
        if (r == -2)
            continue;
        // The list of keys already met is local to the call, so repeats are noticed within one
        // block and not across separate blocks.
        reader.NoteSection(seen);
        bool weight = false;
        for (int32_t i = 0; i < kResearchCategoryCount && !weight; ++i) {
            if (aiprefs::KeyIs(reader, kWeightKeys[i])) {
                research_weights[i] = static_cast<float>(aiprefs::Int(reader.rhs));
                weight = true;
            }
        }
        // Without this, a weight key would fall through to the list keys and end as an unexpected
        // field.
        if (weight)
            continue;
        if (aiprefs::KeyIs(reader, "endgoal"))
            ReadTechList(reader, endgoal, "\tERROR : Invalid Tech ID [%d] found in 'endgoal' section in %s, line ~ %d\n");
        else if (aiprefs::KeyIs(reader, "preference"))
            ReadTechList(reader, preference,
                         "\tERROR : Invalid Tech ID [%d] found in 'preference' section is %s, line ~ %d\n");
        else if (aiprefs::KeyIs(reader, "ignore"))
            ReadTechList(reader, ignore, "\tERROR : Invalid Tech ID [%d] found in 'ignore' section in %s, line ~ %d\n");
        else {
            reader.ReportError("ai-prefs : Unexpected field");
            return -2;
        }
    }
}

// Besides a failed parse and an unknown key, a `target` or ratio block that is not properly closed
// also ends the reading with -2. Whatever was stored before that point stays in the object.
int32_t CAIPrefs::Read(CStatementReader& reader)
{
    CLinkedList<int32_t> seen;
    for (;;) {
        const int32_t r = reader.ReadStatement();
        if (r == 0) {
            // Both cases consume the brace and return 0; the flag decides only whether a message
            // is logged. At file level the statements after the brace are therefore not read.
            if (!nestedPrefs)
                aiprefs::LogError("\tERROR : An extra '}' in AI file found (rest of the file not loaded): %s, line %d!\n",
                         reader.FileName(), reader.MessageLine());
            reader.Next();
            return 0;
        }
        if (r == -1)
            return 0;
        if (r == -2) {
            aiprefs::LogError("\tERROR : AI file parsing error: %s, line %d!\n", reader.FileName(), reader.MessageLine());
            return -2;
        }
        reader.NoteSection(seen);
        // A reference to the reader's current right-hand side, not a copy. It holds the value of
        // this statement only until a nested block is read, so use it before calling any section
        // reader.
        const ScriptToken& v = reader.rhs;
        if (aiprefs::KeyIs(reader, "switch"))
            switch_flag = aiprefs::Bool(v);
        else if (aiprefs::KeyIs(reader, "flags"))
            flags.Read(reader);
        else if (aiprefs::KeyIs(reader, "max_front_ratio"))
            max_front_ratio = aiprefs::Real(v);
        else if (aiprefs::KeyIs(reader, "max_front_ratios")) {
            if (!ReadRatios(reader, max_front_ratios, "max_front_ratios"))
                return -2;
        } else if (aiprefs::KeyIs(reader, "max_garrison_prop"))
            max_garrison_prop = aiprefs::Real(v);
        else if (aiprefs::KeyIs(reader, "min_garrison_prop"))
            min_garrison_prop = aiprefs::Real(v);
        else if (aiprefs::KeyIs(reader, "evac_islands"))
            evac_islands = aiprefs::Bool(v);
        else if (aiprefs::KeyIs(reader, "use_offensive_supply"))
            use_offensive_supply = aiprefs::Bool(v);
        else if (aiprefs::KeyIs(reader, "neutrality"))
            neutrality = aiprefs::Real(v);
        else if (aiprefs::KeyIs(reader, "war"))
            war = aiprefs::Int(v);
        else if (aiprefs::KeyIs(reader, "ferocity"))
            ferocity = aiprefs::Bool(v);
        else if (aiprefs::KeyIs(reader, "reinforcement"))
            reinforcement = aiprefs::Real(v);
        else if (aiprefs::KeyIs(reader, "upgrading"))
            upgrading = aiprefs::Real(v);
        else if (aiprefs::KeyIs(reader, "desperation"))
            desperation = aiprefs::Real(v);
        else if (aiprefs::KeyIs(reader, "strat_redeploy_threshold"))
            strat_redeploy_threshold = aiprefs::Int(v);
        else if (aiprefs::KeyIs(reader, "max_redeploying"))
            max_redeploying = aiprefs::Real(v);
        else if (aiprefs::KeyIs(reader, "max_fuel_offensive"))
            max_fuel_offensive = aiprefs::Real(v);
        else if (aiprefs::KeyIs(reader, "combat") || aiprefs::KeyIs(reader, "resistance") || aiprefs::KeyIs(reader, "protect") ||
                 aiprefs::KeyIs(reader, "befriend")) {
            // The condition above lets just four keys through, so the last arm can take befriend
            // without testing for it. A new key in that condition needs its own arm here, or its
            // entries would land in befriend.
            CEntryList<CountryListEntry>& list = aiprefs::KeyIs(reader, "combat")       ? combat
                                                 : aiprefs::KeyIs(reader, "resistance") ? resistance
                                                 : aiprefs::KeyIs(reader, "protect")    ? protect
                                                                               : befriend;
            list.RemoveAll();
            while (ReadCountryListEntry(reader, list)) {
            }
        } else if (aiprefs::KeyIs(reader, "demand_claims")) {
            demand_claims.RemoveAll();
            reader.ReadTagList(demand_claims);
        } else if (aiprefs::KeyIs(reader, "claim_acceptance"))
            claim_acceptance = aiprefs::Int(v);
        else if (aiprefs::KeyIs(reader, "liberate")) {
            liberate.RemoveAll();
            reader.ReadTagList(liberate);
        } else if (aiprefs::KeyIs(reader, "liberate_nation")) {
            liberate_nation.RemoveAll();
            reader.ReadTagList(liberate_nation);
        } else if (aiprefs::KeyIs(reader, "target")) {
            if (!ReadTargets(reader))
                return -2;
        } else if (aiprefs::KeyIs(reader, "exp_force_ratio"))
            exp_force_ratio = aiprefs::Real(v);
        else if (aiprefs::KeyIs(reader, "exp_force_ratios")) {
            if (!ReadRatios(reader, exp_force_ratios, "exp_force_ratios"))
                return -2;
        } else if (aiprefs::KeyIs(reader, "no_exp_forces_to")) {
            no_exp_forces_to.RemoveAll();
            reader.ReadTagList(no_exp_forces_to);
        } else if (aiprefs::KeyIs(reader, "admiral"))
            admiral.Read(reader);
        else if (aiprefs::KeyIs(reader, "trade"))
            trade.Read(reader);
        else if (aiprefs::KeyIs(reader, "tech_sharing"))
            tech_sharing.Read(reader);
        else if (aiprefs::KeyIs(reader, "invasion"))
            invasion.Read(reader);
        else if (aiprefs::KeyIs(reader, "garrison"))
            garrison.Read(reader);
        else if (aiprefs::KeyIs(reader, "front"))
            front.Read(reader);
        else if (aiprefs::KeyIs(reader, "military"))
            military.Read(reader);
        else if (aiprefs::KeyIs(reader, "upgrade"))
            upgrade.Read(reader);
        else if (aiprefs::KeyIs(reader, "construction"))
            construction.Read(reader);
        else if (aiprefs::KeyIs(reader, "leader_ratio"))
            leader_ratio.Read(reader);
        else if (aiprefs::KeyIs(reader, "spyprefs")) {
            // The entries are emptied here, before the section reads its block, so a later
            // `spyprefs` block replaces the earlier entries instead of adding to them.
            spyprefs.entries.RemoveAll();
            spyprefs.Read(reader);
        } else if (aiprefs::KeyIs(reader, "technology"))
            ReadTechnology(reader);
        else if (aiprefs::KeyIs(reader, "bomber")) {
            if (ValidationSwitch)
                aiprefs::LogError("\tERROR : The 'bomber' clause is obsolete and should be replaced with an 'air_marshal' "
                         "clause in %s, line ~ %d.\n",
                         reader.FileName(), reader.MessageLine());
            // The block is still read in full, into an object that is thrown away, so that its
            // contents are consumed and the next statement starts in the right place. None of its
            // values reach the preferences.
            CAIBomberPrefs dropped;
            dropped.Read(reader);
        } else if (aiprefs::KeyIs(reader, "air_marshal")) {
            air_marshal.Read(reader);
        } else {
            reader.ReportError("ai-prefs : Unexpected field");
            return -2;
        }
    }
}

// Empty id lists are left out, but the weights are written even when they still have their default
// of 1.
CScriptNode* CAIPrefs::WriteTechnology()
{
    auto* block = new CBlockNode();
    if (!endgoal.IsEmpty())
        aiprefs::AddNode(block, "endgoal", TechnologyIdBlock(endgoal));
    if (!preference.IsEmpty())
        aiprefs::AddNode(block, "preference", TechnologyIdBlock(preference));
    if (!ignore.IsEmpty())
        aiprefs::AddNode(block, "ignore", TechnologyIdBlock(ignore));
    for (int32_t i : kWrittenWeights)
        aiprefs::AddFloat(block, kWeightKeys[i], research_weights[i]);
    return block;
}

// The keys must be spelled as Read expects them, since it refuses unknown ones. Keys left out
// because their list is empty do not change anything when the block is read back.
CScriptNode* CAIPrefs::Write()
{
    auto* block = new CBlockNode();
    aiprefs::AddBool(block, "switch", switch_flag);
    aiprefs::AddNode(block, "flags", flags.Write());
    aiprefs::AddFloat(block, "max_front_ratio", max_front_ratio);
    // Written even when empty. ReadRatios empties its list first, so reading an empty block back
    // leaves no entries.
    aiprefs::AddNode(block, "max_front_ratios", CountryRatioBlock(max_front_ratios));
    aiprefs::AddFloat(block, "max_garrison_prop", max_garrison_prop);
    aiprefs::AddFloat(block, "min_garrison_prop", min_garrison_prop);
    aiprefs::AddBool(block, "evac_islands", evac_islands);
    aiprefs::AddBool(block, "use_offensive_supply", use_offensive_supply);
    aiprefs::AddFloat(block, "neutrality", neutrality);
    aiprefs::AddInt(block, "war", war);
    aiprefs::AddBool(block, "ferocity", ferocity);
    aiprefs::AddFloat(block, "reinforcement", reinforcement);
    aiprefs::AddFloat(block, "upgrading", upgrading);
    aiprefs::AddFloat(block, "desperation", desperation);
    aiprefs::AddNode(block, "spyprefs", spyprefs.Write());
    aiprefs::AddInt(block, "strat_redeploy_threshold", strat_redeploy_threshold);
    aiprefs::AddFloat(block, "max_redeploying", max_redeploying);
    aiprefs::AddFloat(block, "max_fuel_offensive", max_fuel_offensive);
    // Holds references to the member lists, so nothing is copied. The table also fixes the order
    // in which the four lists are written.
    const struct {
        const char* key;
        const CEntryList<CountryListEntry>& list;
    } countryLists[] = {{"combat", combat}, {"resistance", resistance}, {"protect", protect}, {"befriend", befriend}};
    for (const auto& l : countryLists)
        if (!l.list.IsEmpty())
            aiprefs::AddNode(block, l.key, aiprefs::CountryValueBlock(l.list));
    if (!demand_claims.IsEmpty())
        aiprefs::AddNode(block, "demand_claims", aiprefs::CountryBlock(demand_claims));
    // Zero is the member's default, so an object that has not read the key already holds the
    // omitted value.
    if (claim_acceptance != 0)
        aiprefs::AddInt(block, "claim_acceptance", claim_acceptance);
    if (!liberate.IsEmpty())
        aiprefs::AddNode(block, "liberate", aiprefs::CountryBlock(liberate));
    if (!liberate_nation.IsEmpty())
        aiprefs::AddNode(block, "liberate_nation", aiprefs::CountryBlock(liberate_nation));
    if (!target.IsEmpty())
        aiprefs::AddNode(block, "target", aiprefs::ProvinceValueBlock(target));
    aiprefs::AddFloat(block, "exp_force_ratio", exp_force_ratio);
    aiprefs::AddNode(block, "exp_force_ratios", CountryRatioBlock(exp_force_ratios));
    if (!no_exp_forces_to.IsEmpty())
        aiprefs::AddNode(block, "no_exp_forces_to", aiprefs::CountryBlock(no_exp_forces_to));
    aiprefs::AddNode(block, "admiral", admiral.Write());
    aiprefs::AddNode(block, "trade", trade.Write());
    aiprefs::AddNode(block, "tech_sharing", tech_sharing.Write());
    aiprefs::AddNode(block, "invasion", invasion.Write());
    aiprefs::AddNode(block, "air_marshal", air_marshal.Write());
    aiprefs::AddNode(block, "garrison", garrison.Write());
    aiprefs::AddNode(block, "military", military.Write());
    aiprefs::AddNode(block, "front", front.Write());
    aiprefs::AddNode(block, "construction", construction.Write());
    aiprefs::AddNode(block, "technology", WriteTechnology());
    aiprefs::AddNode(block, "leader_ratio", leader_ratio.Write());
    return block;
}
