// The trade and technology-sharing sections of the AI preferences.
#include "country/prefs/AIPrefsReading.h"
#include "country/prefs/AIPrefsSections.h"
#include "core/ObjectRegistry.h"

namespace {

// The position is the index into `goods`, for reading and writing alike: "metal" stands at 2 and
// so belongs to goods[2]. Reordering the words would swap the values.
const char* const kGoodsKeys[6] = {"oil", "energy", "metal", "rare_materials", "money", "supplies"};

bool IsSharedTechnologyRegistered(int32_t id) { return FindRegisteredObject(CObjectId(17, uint32_t(id))) != nullptr; }

}  // namespace

// With a country listed twice the earlier entry counts. A result of 0 can mean either that it is
// not listed or that it is listed with 0.
int32_t CAITradePrefs::GetFavoredValue(uint32_t country) const
{
    const CountryListEntry* entry = favored.First(country, &CountryListEntry::country);
    return entry ? entry->value : 0;
}

// Statements overwrite what the object holds, one by one, so goods and lists the block does not
// name keep their former values.
int32_t CAITradePrefs::Read(CStatementReader& reader)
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
        for (int32_t i = 0; i < 6 && !done; ++i) {
            if (aiprefs::KeyIs(reader, kGoodsKeys[i])) {
                goods[i] = aiprefs::Real(reader.rhs);
                done = true;
            }
        }
        if (done)
            continue;
        if (aiprefs::KeyIs(reader, "embargo")) {
            // Emptied first, so that a second `embargo` block replaces the first.
            embargo.RemoveAll();
            reader.ReadTagList(embargo);
        } else if (aiprefs::KeyIs(reader, "favored")) {
            // ReadCountryValues appends and counts repeated tags in the list it is given, so
            // entries left from before would be counted too.
            favored.RemoveAll();
            const aiprefs::BlockEnd end = aiprefs::ReadCountryValues(
                reader, favored, "\tERROR : Invalid country TAG [%s] in trade pref. 'favored' section in %s, line %d!\n",
                "\tERROR : Country TAG [%s] is used %d times in trade pref. 'favored' section in %s, line %d!\n");
            // The nested block ended without its closing brace, so there is no sound place to go
            // on from. The section stops here and keeps the entries read so far.
            if (end != aiprefs::BlockEnd::Closed)
                return 0;
        } else if (aiprefs::KeyIs(reader, "cancel_deal_threshold"))
            cancel_deal_threshold = aiprefs::Real(reader.rhs);
        else {
            reader.ReportError("ai-prefs : Unexpected field");
            return -2;
        }
    }
}

CScriptNode* CAITradePrefs::Write()
{
    auto* block = new CBlockNode();
    if (!embargo.IsEmpty())
        aiprefs::AddNode(block, "embargo", aiprefs::CountryBlock(embargo));
    if (!favored.IsEmpty())
        aiprefs::AddNode(block, "favored", aiprefs::CountryValueBlock(favored));
    aiprefs::AddFloat(block, "cancel_deal_threshold", cancel_deal_threshold);
    // Exactly -1 marks a worth that was not set and is left out; 0 is a real value and is written.
    // The exact comparison works because -1 has an exact float form.
    for (int32_t i = 0; i < 6; ++i)
        if (goods[i] != -1.0f)
            aiprefs::AddFloat(block, kGoodsKeys[i], goods[i]);
    return block;
}

int32_t CAITechSharingPrefs::GetFavoredValue(uint32_t country) const
{
    const CountryListEntry* entry = favored.First(country, &CountryListEntry::country);
    return entry ? entry->value : 0;
}

// The entry's `province` field holds the technology id here. The cast matches the one made in
// Read, so an id compares equal whichever sign it had.
int32_t CAITechSharingPrefs::GetPrioritizedValue(int32_t technology) const
{
    const ProvinceValueEntry* entry = prioritized.First(uint32_t(technology), &ProvinceValueEntry::province);
    return entry ? entry->value : 0;
}

// Also run by the destructor, so whatever is added here happens at destruction too.
void CAITechSharingPrefs::Clear()
{
    embargo.RemoveAll();
    not_list.RemoveAll();
    favored.RemoveAll();
    prioritized.RemoveAll();
}

int32_t CAITechSharingPrefs::Read(CStatementReader& reader)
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
        // Stays Closed for statements that have no BlockEnd to report, so the test at the loop's
        // end stops the section just for a `favored` or `prioritized` block that broke off.
        aiprefs::BlockEnd end = aiprefs::BlockEnd::Closed;
        if (aiprefs::KeyIs(reader, "embargo")) {
            embargo.RemoveAll();
            reader.ReadTagList(embargo);
        } else if (aiprefs::KeyIs(reader, "not")) {
            not_list.RemoveAll();
            // Ids that are not registered are reported when validation is on, but they stay in the
            // list.
            reader.ReadIntList(not_list);
            if (ValidationSwitch)
                for (auto* node = not_list.head; node; node = node->next)
                    if (!IsSharedTechnologyRegistered(node->value))
                        aiprefs::LogError("\tERROR : Invalid Tech ID [%d] found in tech share pref. 'not' section\n", node->value);
        } else if (aiprefs::KeyIs(reader, "favored")) {
            favored.RemoveAll();
            end = aiprefs::ReadCountryValues(
                reader, favored,
                "\tERROR : Invalid country TAG [%s] in tech share pref. 'favored' section in %s, line %d!\n",
                "\tERROR : Country TAG [%s] is used %d times in tech share pref. 'favored' section in %s, line %d!\n");
        } else if (aiprefs::KeyIs(reader, "prioritized")) {
            prioritized.RemoveAll();
            while (aiprefs::NextEntry(reader, end)) {
                const int32_t id = aiprefs::Int(reader.lhs);
                // Appended before counting, so the count includes this entry: the first use of an
                // id gives 1 and passes, the second gives 2 and is logged, the third is logged
                // again with 3. The repeats stay listed, and GetPrioritizedValue answers with the
                // earliest.
                prioritized.Append({uint32_t(id), aiprefs::Int(reader.rhs)});
                if (!ValidationSwitch)
                    continue;
                const int32_t count = prioritized.Count(uint32_t(id), &ProvinceValueEntry::province);
                if (count >= 2)
                    aiprefs::LogError("\tERROR : Tech ID [%d] used %d times in tech share pref. 'prioritized' section in %s, "
                             "line %d!\n",
                             id, count, reader.FileName(), reader.MessageLine());
            }
            // This check waits until the whole block is read, so the reader's line is by then near
            // the block's end and not at the faulty id; hence the "~" in the message.
            if (end == aiprefs::BlockEnd::Closed && ValidationSwitch)
                for (auto* node = prioritized.head; node; node = node->next)
                    if (!IsSharedTechnologyRegistered(int32_t(node->value->province)))
                        aiprefs::LogError("\tERROR : Invalid Tech ID [%d] found in tech share pref. 'prioritized' section in "
                                 "%s, line ~ %d\n",
                                 int32_t(node->value->province), reader.FileName(), reader.MessageLine());
        } else {
            reader.ReportError("ai-tech-sharing-prefs : Unexpected field");
            return -2;
        }
        if (end != aiprefs::BlockEnd::Closed)
            return 0;
    }
}

// Empty lists are left out altogether. `embargo` goes out as country tags and `not` as plain
// integers, matching ReadTagList and ReadIntList in Read.
CScriptNode* CAITechSharingPrefs::Write()
{
    auto* block = new CBlockNode();
    if (!embargo.IsEmpty())
        aiprefs::AddNode(block, "embargo", aiprefs::CountryBlock(embargo));
    if (!favored.IsEmpty())
        aiprefs::AddNode(block, "favored", aiprefs::CountryValueBlock(favored));
    if (!prioritized.IsEmpty())
        aiprefs::AddNode(block, "prioritized", aiprefs::ProvinceValueBlock(prioritized));
    if (!not_list.IsEmpty())
        aiprefs::AddNode(block, "not", aiprefs::IntBlock(not_list));
    return block;
}
