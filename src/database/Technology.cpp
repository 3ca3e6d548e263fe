/*
 * Reads the technology tables into TechAreaTable and answers what a country can research, abandon
 * or lose. LoadTechnologyFiles gives each technology block to the area of the file's slot; the
 * area builds its applications, labels and event markers, and an application builds its
 * components, all advancing one shared reader. Ownership runs the same way down, so
 * ClearTechnologies frees the whole tree through the areas. The division models must be in place
 * before loading, because a finished application writes its year into the models it unlocks.
 * Dependents and the research type names are worked out at first use and then kept.
 */
#include "database/Technology.h"

#include <cstdio>
#include <cstring>

#include "core/Log.h"
#include "core/ModFolder.h"
#include "core/ObjectRegistry.h"
#include "core/ScriptKeywords.h"
#include "core/ScriptNode.h"
#include "core/StatementReader.h"
#include "core/TextDB.h"
#include "core/TextUtilities.h"
#include "country/Country.h"
#include "database/GlobalData.h"
#include "database/TechTeam.h"
#include "database/UnitDatabase.h"
#include "engine/EventClasses.h"
#include "engine/EventPosting.h"
#include "engine/EventTypes.h"
#include "events/describe/CommandDescriptions.h"
#include "map/ScriptBlocks.h"
#include "platform/Files.h"
#include "units/DivisionModel.h"

// Indexed by file slot, in the order of TechnologyFileList. An area's category comes from the
// category key in its file and is not derived from this index.
CTechArea TechAreaTable[kTechAreaCount];

// The position of a name decides which entry of TechAreaTable the file fills, so reordering the
// list moves the technologies to other areas.
const char* const TechnologyFileList[kTechAreaCount] = {
    "infantry_tech.txt",       "armor_tech.txt",          "naval_tech.txt",
    "aircraft_tech.txt",       "industry_tech.txt",       "land_doctrines_tech.txt",
    "secret_weapons_tech.txt", "naval_doctrines_tech.txt", "air_doctrines_tech.txt",
};

namespace {

// These values are compared with the token kinds the reader leaves in lhs.kind, so they have to
// agree with the ids of the keyword table.
constexpr int32_t kTechKeyLabel = 85;
constexpr int32_t kTechKeyName = 233;
constexpr int32_t kTechKeyTag = 266;
constexpr int32_t kTechKeyDesc = 408;
constexpr int32_t kTechKeyPicture = 409;
constexpr int32_t kTechKeyCategory = 415;
constexpr int32_t kTechKeyPosition = 450;
constexpr int32_t kTechKeyEvent = 503;
constexpr int32_t kTechKeyDifficulty = 696;
constexpr int32_t kTechKeyDoubleTime = 697;
constexpr int32_t kTechKeyComponent = 698;
constexpr int32_t kTechKeyTechnology = 701;
constexpr int32_t kTechKeyApplication = 824;
constexpr int32_t kTechKeyRequired = 825;
constexpr int32_t kTechKeyOrRequired = 826;
constexpr int32_t kTechKeyEffects = 831;

// Keyword ids of the categories, by category value.
constexpr int32_t kCategoryKeywords[kTechAreaCount] = {139, 167, 326, 705, 704, 818, 821, 819, 820};

// The position of a name is its research type index, 0 to 48. A name inserted in the middle would
// shift the index of those after it, and the 49 here is repeated in ResearchTypes.
const char* const kNamedResearchTypes[49] = {
    "artillery", "mechanics", "electronics", "chemistry", "training", "general_equipment", "rocketry",
    "naval_engineering", "aeronautics", "nuclear_physics", "nuclear_engineering", "management",
    "industrial_engineering", "mathematics", "small_unit_tactics", "large_unit_tactics", "centralized_execution",
    "decentralized_execution", "technical_efficiency", "individual_courage", "infantry_focus",
    "combined_arms_focus", "large_unit_focus", "naval_artillery", "naval_training", "aircraft_testing",
    "fighter_tactics", "bomber_tactics", "carrier_tactics", "submarine_tactics", "large_taskforce_tactics",
    "small_taskforce_tactics", "seamanship", "piloting", "avionics", "munitions", "vehicle_engineering",
    "carrier_design", "submarine_design", "fighter_design", "bomber_design", "mountain_training",
    "airborne_training", "marine_training", "maneuver_tactics", "blitzkrieg_tactics", "static_defense_tactics",
    "medicine", "cavalry_tactics",
};

// Three parallel arrays under one research type index. The longest names, such as
// decentralized_execution, have 23 characters and fill a keyword entry to the last byte with their
// terminator; a longer name needs a wider array, here and in the upper buffer of ResearchTypes.
struct ResearchTypeTables {
    char keyword[kResearchTypeCount][24];
    char textKey[kResearchTypeCount][32];
    int32_t keywordId[kResearchTypeCount];
};

// The static is filled by the lambda on the first call and is the same table on later ones, so the
// pointers and references handed out stay valid.
const ResearchTypeTables& ResearchTypes()
{
    static ResearchTypeTables tables = [] {
        ResearchTypeTables t{};
        // The keyword map has to be built before LookupKeywordId is asked for ids further down in
        // the loop.
        BuildKeywordMap();
        for (int32_t i = 0; i < kResearchTypeCount; ++i) {
            // Index 0 gives the keyword artillery and the text key RT_ARTILLERY. Past the named
            // types the number starts again at one: index 49 gives rt_user_1.
            if (i < 49)
                CopyString(kNamedResearchTypes[i], t.keyword[i]);
            else
                std::snprintf(t.keyword[i], sizeof t.keyword[i], "rt_user_%d", i - 48);
            char upper[24];
            ToUpperText(t.keyword[i], upper);
            std::snprintf(t.textKey[i], sizeof t.textKey[i], "RT_%s", upper);
            t.keywordId[i] = LookupKeywordId(t.keyword[i]);
        }
        return t;
    }();
    return tables;
}

/** The text of a key, or the key itself when the database has none. */
const char* TextOrKey(const char* key)
{
    return TextDB.TextOr(key, key);
}

// The copy includes the terminator and belongs to the caller, who must release it with delete[].
char* HeapCopy(const char* text)
{
    const size_t n = std::strlen(text);
    char* copy = new char[n + 1];
    std::memcpy(copy, text, n + 1);
    return copy;
}

// Frees the old text before copying the new one, so text must not point into target's own buffer.
// A null text leaves target null.
void ReplaceHeapText(char*& target, const char* text)
{
    delete[] target;
    target = text ? HeapCopy(text) : nullptr;
}

/** After a statement that the block reader did not take: the closing brace ends the block. */
enum class BlockStep { Statement, Closed, End };

// The closing brace is consumed here, so a loader can return at once on Closed and leave the
// reader just after its block. When a read gives no statement and neither a brace nor the end
// follows, the loop reads on.
BlockStep NextTechStatement(CStatementReader& reader)
{
    for (;;) {
        const int32_t r = reader.ReadStatement();
        if (r == 1)
            return BlockStep::Statement;
        if (r == -1)
            return BlockStep::End;
        const ScriptToken& next = reader.Peek();
        if (next.kind == kTokenCloseBrace) {
            reader.Next();
            return BlockStep::Closed;
        }
        if (next.kind == kTokenEnd)
            return BlockStep::End;
    }
}

bool IdListed(const CLinkedList<CObjectId>& list, const CObjectId& id)
{
    for (auto* n = list.head; n; n = n->next)
        if (n->value == id)
            return true;
    return false;
}

// Projects without an application are passed over, as they name no technology to compare.
bool CountryHasProjectOn(const CCountry* country, const CObjectId& technology)
{
    for (auto* n = country->research_projects.head; n; n = n->next)
        if (n->value && n->value->application && n->value->application->GetId() == technology)
            return true;
    return false;
}

bool CountryResearchesCategory(const CCountry* country, int32_t category)
{
    for (auto* n = country->research_projects.head; n; n = n->next)
        if (n->value && n->value->application && n->value->application->category == category)
            return true;
    return false;
}

/** Reads an id block into `id` and registers the object under it. */
int32_t ReadTechId(CStatementReader& reader, CRegisteredReceiver& object)
{
    // Only a plain number sets an id, of kind kKindTechnology. A braced value is skipped whole and
    // the object keeps the id it had; the result is 0 in both cases.
    if (reader.rhs.kind == kTokenOpenBrace) {
        SkipBlockValue(reader);
        return 0;
    }
    object.SetId(CObjectId(kKindTechnology, static_cast<uint32_t>(TextToInt(reader.rhs.text))));
    return 0;
}

// The Write methods here all go through this, so a component, application or area is written as a
// block holding just its id.
CScriptNode* IdBlock(const CObjectId& id)
{
    CBlockNode* block = new CBlockNode;
    block->AddChild(new CPairNode(kKeyId, id.MakeNode()));
    return block;
}

// Looks in the mod folder first, when one is set, and then in the base folder, so a mod need not
// repeat pictures the game already has. A file counts as present when it opens for reading.
bool PictureFileExists(const char* fileName)
{
    char path[512];
    if (ModFolder[0] != '\0') {
        std::snprintf(path, sizeof path, "%s\\gfx\\interface\\tech\\%s", ModFolder, fileName);
        if (FILE* f = plat::OpenFile(path, "rb")) {
            std::fclose(f);
            return true;
        }
    }
    std::snprintf(path, sizeof path, "gfx\\interface\\tech\\%s", fileName);
    if (FILE* f = plat::OpenFile(path, "rb")) {
        std::fclose(f);
        return true;
    }
    return false;
}

}  // namespace

// --- Labels and markers ---

int32_t CTechLabel::Read(CStatementReader& reader)
{
    // Returns 0 at the closing brace and -1 at the end of the file. Unknown keys are passed over
    // without a report, and a braced value must be skipped as a whole, or its closing brace would
    // be taken for the end of this block.
    for (;;) {
        switch (NextTechStatement(reader)) {
        case BlockStep::Closed: return 0;
        case BlockStep::End: return -1;
        case BlockStep::Statement: break;
        }
        if (reader.lhs.kind == kTechKeyTag)
            text = TextDB.GetText(reader.rhs.text);
        else if (reader.lhs.kind == kTechKeyPosition && reader.rhs.kind == kTokenOpenBrace)
            position.Read(reader);
        else if (reader.rhs.kind == kTokenOpenBrace)
            SkipBlockValue(reader);
    }
}

// Follows the same pattern and return values as CTechLabel::Read. Both numbers are kept as plain
// integers and are not checked against the loaded technologies.
int32_t CTechEventMarker::Read(CStatementReader& reader)
{
    for (;;) {
        switch (NextTechStatement(reader)) {
        case BlockStep::Closed: return 0;
        case BlockStep::End: return -1;
        case BlockStep::Statement: break;
        }
        if (reader.lhs.kind == kKeyId)
            id = TextToInt(reader.rhs.text);
        else if (reader.lhs.kind == kTechKeyTechnology)
            technology = TextToInt(reader.rhs.text);
        else if (reader.lhs.kind == kTechKeyPosition && reader.rhs.kind == kTokenOpenBrace)
            position.Read(reader);
        else if (reader.rhs.kind == kTokenOpenBrace)
            SkipBlockValue(reader);
    }
}

// --- Components ---

int32_t CTechComponent::LoadFromScript(CStatementReader& reader)
{
    // The result is 0 at the closing brace, and -2 for an unknown key as well as for the end of
    // the file; the caller peeks at the next token to tell the two apart.
    CLinkedList<int32_t> seen;
    for (;;) {
        switch (NextTechStatement(reader)) {
        case BlockStep::Closed: return 0;
        case BlockStep::End: return -2;
        case BlockStep::Statement: break;
        }
        reader.NoteSection(seen);
        switch (reader.lhs.kind) {
        case kKeyId: ReadTechId(reader, *this); break;
        case kTechKeyName: {
            // The null fallback shows whether the text is missing. In that case the raw key
            // becomes the name, and the error is logged and counted only under ValidationSwitch.
            const char* text = TextDB.TextOr(reader.rhs.text, nullptr);
            if (!text) {
                text = reader.rhs.text;
                if (ValidationSwitch) {
                    LogDebug("\tERROR : Invalid tech component name [%s] in %s, line %d.\n", reader.rhs.text,
                             reader.FileName(), reader.MessageLine());
                    ++ExternalErrorCount;
                }
            }
            SetName(text);
            break;
        }
        case kKeyType: researchType = TechComponentFromName(reader.rhs); break;
        case kTechKeyDifficulty: difficulty = TextToInt(reader.rhs.text); break;
        // Any value but yes counts as no.
        case kTechKeyDoubleTime: doubleTime = reader.rhs.kind == kKeyYes ? 1 : 0; break;
        default:
            reader.ReportError("unknown lhs in tech file");
            if (reader.rhs.kind == kTokenOpenBrace)
                SkipBlockValue(reader);
            return -2;
        }
    }
}

CScriptNode* CTechComponent::Write() { return IdBlock(CRegisteredReceiver::GetId()); }

// --- Technologies ---

CTechApplication::~CTechApplication()
{
    // The application owns its components. The walk covers all slots and not just componentCount
    // of them, since delete on a null slot does nothing.
    for (CTechComponent*& component : components) {
        delete component;
        component = nullptr;
    }
    delete[] desc;
    delete[] shortName;
}

int32_t CTechApplication::LoadFromScript(CStatementReader& reader)
{
    CLinkedList<int32_t> seen;
    ReplaceHeapText(desc, nullptr);
    for (;;) {
        switch (NextTechStatement(reader)) {
        // The goto leaves both the switch and the loop. The checks and the model years at the
        // label therefore run only for a block that was read to its closing brace.
        case BlockStep::Closed: goto closed;
        case BlockStep::End: return -2;
        case BlockStep::Statement: break;
        }
        // Positions and components may stand several times in one technology, so they are kept out
        // of the list of sections already met.
        if (reader.lhs.kind != kTechKeyPosition && reader.lhs.kind != kTechKeyComponent)
            reader.NoteSection(seen);
        switch (reader.lhs.kind) {
        case kKeyId: ReadTechId(reader, *this); break;
        case kTechKeyName: {
            SetName(TextOrKey(reader.rhs.text));
            char key[kTokenTextSize + 8];
            std::snprintf(key, sizeof key, "SHORT_%s", reader.rhs.text);
            // The short name has a text key of its own: the name key with SHORT_ in front. The
            // extra 8 bytes of the buffer hold that prefix and the terminator.
            ReplaceHeapText(shortName, TextDB.GetText(key));
            break;
        }
        case kTechKeyDesc: ReplaceHeapText(desc, TextOrKey(reader.rhs.text)); break;
        case kKeyYear: {
            // A year of four figures: the research sums take differences of years.
            const int32_t read = TextToInt(reader.rhs.text);
            // A year of 12000 becomes 9999 and one of -5 becomes 0. The correction is logged and
            // counted with or without validation. A resulting 0 is then also reported as a missing
            // year when validation is on.
            year = read < 0 ? 0 : (read > 9999 ? 9999 : read);
            if (year != read) {
                LogDebug("\tERROR : Technology year %d out of 0 to 9999 in %s, line %d; %d is used!\n", read,
                         reader.FileName(), reader.MessageLine(), year);
                ++ExternalErrorCount;
            }
            break;
        }
        case kTechKeyPicture:
            if (reader.rhs.kind == kTokenText)
                SetPicture(reader.rhs.text);
            break;
        case kTechKeyPosition:
            if (reader.rhs.kind == kTokenOpenBrace) {
                CPoint point;
                point.Read(reader);
                positions.AddTail(point);
            }
            break;
        case kTechKeyRequired:
            if (reader.rhs.kind == kTokenOpenBrace)
                reader.ReadIdList(kKindTechnology, required);
            break;
        case kTechKeyOrRequired:
            if (reader.rhs.kind == kTokenOpenBrace)
                reader.ReadIdList(kKindTechnology, orRequired);
            break;
        case kTechKeyEffects:
            if (reader.rhs.kind == kTokenOpenBrace && effects.LoadFromScript(reader) == -1)
                return -2;
            break;
        case kTechKeyComponent: {
            if (reader.rhs.kind != kTokenOpenBrace)
                break;
            auto* component = new CTechComponent;
            const int32_t r = component->LoadFromScript(reader);
            if (componentCount < kTechComponentSlots) {
                // The component gets the application's id as read so far, so in the file the id
                // has to stand before the components.
                component->SetApplicationId(CRegisteredReceiver::GetId());
                components[componentCount++] = component;
            } else {
                // Seven slots: the block is read so that the file goes on, and the component dropped.
                LogDebug("\tERROR : More than %d components in %s (%d) in %s, line %d; the component is "
                         "dropped.\n",
                         kTechComponentSlots, GetName(), static_cast<int32_t>(CRegisteredReceiver::GetId().id),
                         reader.FileName(), reader.MessageLine());
                ++ExternalErrorCount;
                delete component;
            }
            // A component with an unknown key does not stop the application; only the end of the
            // file does.
            if (r == -2 && reader.Peek().kind == kTokenEnd)
                return -2;
            break;
        }
        default:
            reader.ReportError("unknown lhs in tech file");
            if (reader.rhs.kind == kTokenOpenBrace)
                SkipBlockValue(reader);
            return -2;
        }
    }
closed:
    const int32_t number = static_cast<int32_t>(CRegisteredReceiver::GetId().id);
    if (ValidationSwitch) {
        if (year == 0) {
            LogDebug("\tERROR : Missing year definition of %s (%d) in %s, line ~ %d!\n", GetName(), number,
                     reader.FileName(), reader.MessageLine());
            ++ExternalErrorCount;
        }
        char fileName[kTechPictureSize + 8];
        // A picture named in the block wins; otherwise the id number serves as the file name, so
        // id 1010 without a picture key looks for 1010.bmp.
        if (picture[0])
            std::snprintf(fileName, sizeof fileName, "%s.bmp", picture);
        else
            std::snprintf(fileName, sizeof fileName, "%d.bmp", number);
        if (!PictureFileExists(fileName)) {
            LogDebug("\tERROR : Missing tech picture for %s (%d, %s) in %s, line ~ %d!\n", GetName(), number,
                     fileName, reader.FileName(), reader.MessageLine());
            ++ExternalErrorCount;
        }
    }
    // Each model unlocked by a new-model command, brigades excepted, takes this technology's year.
    // When two technologies unlock the same model, the one read later sets the year. If the unit
    // types and models are not loaded yet, the range checks skip the commands and no year is
    // written.
    for (auto* n = effects.commands.head; n; n = n->next) {
        const CEventCommand* command = n->value;
        if (!command || command->type != kCommandNewModel || command->whichIsBrigade)
            continue;
        // The type has to pass these bounds before it is used as an index into DivisionModels
        // below.
        if (command->which < 0 || command->which >= DivisionTypeCount || command->which >= kUnitTypeSlots)
            continue;
        const int32_t model = command->ValueInt();
        if (model < 0 || model >= DivisionModels[command->which].GetCount())
            continue;
        if (CDivisionModel* record = GlobalData.GetDivisionModel(static_cast<uint32_t>(command->which), model))
            record->year = year;
    }
    return 0;
}

CScriptNode* CTechApplication::Write() { return IdBlock(CRegisteredReceiver::GetId()); }

// The index is first clamped to the slots and then compared with the components really read. With
// five components, -1 gives the first one, while 5 and 9 both give null; with all seven slots
// filled, 9 gives the last.
CTechComponent* CTechApplication::GetComponent(int32_t index) const
{
    if (index < 0)
        index = 0;
    if (index > kTechComponentSlots - 1)
        index = kTechComponentSlots - 1;
    return index < componentCount ? components[index] : nullptr;
}

// Searches all areas for technologies that name this one in either requirement list, and keeps the
// ids for later calls. Call it only once all the files are loaded: technologies added after the
// first call are not picked up.
CLinkedList<CObjectId>& CTechApplication::GetDependents()
{
    if (dependentsBuilt)
        return dependents;
    const CObjectId own = CRegisteredReceiver::GetId();
    for (const CTechArea& area : TechAreaTable)
        for (auto* n = area.applications.head; n; n = n->next) {
            // One test over both lists adds a technology once, even if it names this one in each
            // of them.
            const CTechApplication* other = n->value;
            if (other && (IdListed(other->required, own) || IdListed(other->orRequired, own)))
                dependents.AddTail(other->CRegisteredReceiver::GetId());
        }
    dependentsBuilt = 1;
    return dependents;
}

const char* CTechApplication::DescribeEffects() const
{
    // The buffer is shared by all technologies, and the next call overwrites it. Copy the text if
    // it has to outlast that, and do not call this from two threads at once.
    static char buffer[32768];
    size_t used = 0;
    buffer[0] = '\0';
    // The test on used + 1 keeps one byte free for the terminator, here and in the copying loop.
    for (auto* n = effects.commands.head; n && used + 1 < sizeof buffer; n = n->next) {
        if (!n->value)
            continue;
        char line[1024];
        DescribeEventCommand(*n->value, line, sizeof line);
        // A line that would pass the end is cut there, its line break too.
        for (const char* part : {static_cast<const char*>(line), "\n"})
            for (const char* c = part; *c && used + 1 < sizeof buffer; ++c)
                buffer[used++] = *c;
        buffer[used] = '\0';
    }
    return buffer;
}

void CTechApplication::SetPicture(const char* text)
{
    // A null or overlong name leaves the earlier picture in place. The strict comparison keeps
    // room for the terminator.
    if (text && std::strlen(text) < static_cast<size_t>(kTechPictureSize))
        CopyString(text, picture);
}

// The first test that applies decides. A known technology is reported as known whatever its
// requirements, and a missing requirement is reported even if a project on the technology is
// running. Without a country the answer is kResearchable.
int32_t CTechApplication::GetResearchState(const CCountry* country) const
{
    if (!country)
        return kResearchable;
    const CObjectId own = CRegisteredReceiver::GetId();
    if (IdListed(country->known_technologies, own))
        return kResearchKnown;
    if (IdListed(country->deactivated_technologies, own))
        return kResearchDeactivated;
    for (auto* n = required.head; n; n = n->next)
        if (!IdListed(country->known_technologies, n->value))
            return kResearchRequirementMissing;
    // Every entry of required must be known, but one of orRequired is enough, and an empty
    // orRequired asks for nothing. With required A and B and orRequired C and D, a country knowing
    // A, B and D passes; one knowing A, C and D does not.
    if (orRequired.head) {
        bool any = false;
        for (auto* n = orRequired.head; n && !any; n = n->next)
            any = IdListed(country->known_technologies, n->value);
        if (!any)
            return kResearchRequirementMissing;
    }
    if (CountryHasProjectOn(country, own))
        return kResearchRunning;
    return kResearchable;
}

// Only known doctrines can be given up, and only while the country has no project in the same
// category. The method is not const because GetDependents may have to fill its list.
bool CTechApplication::CanAbandon(const CCountry* country)
{
    if (!country)
        return false;
    if (category != kTechLandDoctrines && category != kTechAirDoctrines && category != kTechNavalDoctrines)
        return false;
    if (!IdListed(country->known_technologies, CRegisteredReceiver::GetId()))
        return false;
    if (CountryResearchesCategory(country, category))
        return false;
    // One known dependent is enough to refuse, even one that lists this technology in orRequired
    // and has another known alternative.
    for (auto* n = GetDependents().head; n; n = n->next)
        if (IdListed(country->known_technologies, n->value))
            return false;
    return true;
}

// Only sends the event, with the country as the object and the technology's number as the value;
// the country's lists are not changed here.
void CTechApplication::PostRemoveTech(const CCountry* country) const
{
    if (!country)
        return;
    auto* event = new CKVEvent18(_CKVEVT_REMOVE_TECH_, CObjectId(kKindCountry, country->GetIndex()));
    event->SetU32At14(CRegisteredReceiver::GetId().id);
    SendEventNow(event);
}

// --- Areas ---

CTechArea::~CTechArea()
{
    Clear();
    delete[] desc;
}

// Frees the contents but leaves the area's name, id, category and description; the description
// goes in the destructor.
void CTechArea::Clear()
{
    DeleteElements(applications);
    DeleteElements(labels);
    DeleteElements(eventMarkers);
}

namespace {
// The list keeps the element even when its block reads badly.
template <typename T>
int32_t ReadAppended(CLinkedList<T*>& list, CStatementReader& reader)
{
    auto* element = new T;
    list.AddTail(element);
    return element->Read(reader);
}
}  // namespace

int32_t CTechArea::LoadFromScript(CStatementReader& reader)
{
    CLinkedList<int32_t> seen;
    for (;;) {
        switch (NextTechStatement(reader)) {
        case BlockStep::Closed: return 0;
        case BlockStep::End: return -2;
        case BlockStep::Statement: break;
        }
        const int32_t key = reader.lhs.kind;
        if (key != kTechKeyLabel && key != kTechKeyEvent && key != kTechKeyApplication)
            reader.NoteSection(seen);
        switch (key) {
        case kKeyId: ReadTechId(reader, *this); break;
        case kTechKeyName: SetName(TextOrKey(reader.rhs.text)); break;
        case kTechKeyDesc: ReplaceHeapText(desc, TextOrKey(reader.rhs.text)); break;
        case kTechKeyCategory:
            // A value that matches no category keyword leaves the category as it was, without a
            // report.
            for (int32_t c = 0; c < kTechAreaCount; ++c)
                if (reader.rhs.kind == kCategoryKeywords[c])
                    category = c;
            break;
        case kTechKeyLabel:
            if (reader.rhs.kind == kTokenOpenBrace && ReadAppended(labels, reader) == -1)
                return -2;
            break;
        case kTechKeyEvent:
            if (reader.rhs.kind == kTokenOpenBrace && ReadAppended(eventMarkers, reader) == -1)
                return -2;
            break;
        case kTechKeyApplication:
            if (reader.rhs.kind == kTokenOpenBrace) {
                auto* application = new CTechApplication;
                // The category is copied into the application now, so the area's category key has
                // to stand before its applications in the file. CanAbandon and the category check
                // on projects rely on it.
                application->category = category;
                // The application joins the list before it is read, so the area owns it and keeps
                // it even when the block reads badly.
                applications.AddTail(application);
                if (application->LoadFromScript(reader) == -2 && reader.Peek().kind == kTokenEnd)
                    return -2;
            }
            break;
        default:
            reader.ReportError("unknown lhs in tech file");
            if (reader.rhs.kind == kTokenOpenBrace)
                SkipBlockValue(reader);
            return -2;
        }
    }
}

CScriptNode* CTechArea::Write() { return IdBlock(CRegisteredReceiver::GetId()); }

// The caller must delete the returned list, but not its elements, which still belong to the area.
// Without a country the list is empty, although GetResearchState would answer kResearchable.
CLinkedList<CTechApplication*>* CTechArea::GetResearchableApplications(const CCountry* country) const
{
    auto* list = new CLinkedList<CTechApplication*>;
    for (auto* n = applications.head; n; n = n->next)
        if (n->value && country && n->value->GetResearchState(country) == kResearchable)
            list->AddTail(n->value);
    return list;
}

// --- The database ---

void LoadTechnologyFiles()
{
    if (ValidationSwitch)
        LogDebug("\nRead technologies {\n");
    for (int32_t slot = 0; slot < kTechAreaCount; ++slot) {
        if (ValidationSwitch)
            LogDebug(" %s\n", TechnologyFileList[slot]);
        char path[256];
        std::snprintf(path, sizeof path, "db\\tech\\%s", TechnologyFileList[slot]);
        CStatementReader reader(path, "r");
        int32_t areas = 0;
        for (;;) {
            const int32_t r = reader.ReadStatement();
            if (r != 1)
                break;
            if (reader.lhs.kind == kTechKeyTechnology && reader.rhs.kind == kTokenOpenBrace) {
                // Several technology blocks in one file all go into the same area and their
                // applications add up. Loading a second time without ClearTechnologies would
                // append them all again.
                TechAreaTable[slot].LoadFromScript(reader);
                ++areas;
            } else {
                reader.ReportError("unknown lhs in tech file");
                if (reader.rhs.kind == kTokenOpenBrace)
                    SkipBlockValue(reader);
            }
        }
        // The loop above stops at anything that is not a statement. A closing brace left there is
        // taken before the depth is tested.
        if (reader.Peek().kind == kTokenCloseBrace)
            reader.Next();
        // An empty or cut table leaves an area without its technologies: say so.
        if (reader.lexer && reader.lexer->depth > 0) {
            LogDebug("\tERROR : %s ends inside a block, line %d.\n", path, reader.MessageLine());
            ++ExternalErrorCount;
        } else if (areas == 0) {  // with or without validation
            // Unlike the cut file above, this is a warning and does not raise ExternalErrorCount.
            LogDebug("\tWARNING : No technologies found in [%s]!\n", path);
        }
    }
    if (ValidationSwitch)
        LogDebug("}\n\n");
}

// All areas are emptied together, so no application is left with a dependents list naming
// technologies that are gone.
void ClearTechnologies()
{
    for (CTechArea& area : TechAreaTable)
        area.Clear();
}

// An index out of range gives null here, whereas the two keyword functions below fall back to
// general equipment.
const char* GetResearchTypeName(int32_t index)
{
    if (index < 0 || index >= kResearchTypeCount)
        return nullptr;
    return TextDB.GetText(ResearchTypes().textKey[index]);
}

// Matches the token's keyword id and not its text, so plain text and numbers are refused without a
// search. An unknown type is reported as a critical error or in the log, depending on
// ErrorDialogSwitch, and general equipment stands in for it, so a component still gets a valid
// index.
int32_t TechComponentFromName(const ScriptToken& token)
{
    const ResearchTypeTables& types = ResearchTypes();
    if (token.kind != kTokenText && token.kind != kTokenNumber)
        for (int32_t i = 0; i < kResearchTypeCount; ++i)
            if (types.keywordId[i] == token.kind)
                return i;
    if (ErrorDialogSwitch) {
        CriticalError("Unknown technology component! (%s)\n", token.text);
    } else {
        LogDebug("\tERROR : Unknown technology component! (%s)\n", token.text);
        ++ExternalErrorCount;
    }
    return kResearchGeneralEquipment;
}

int32_t ResearchTypeToKeyword(int32_t index)
{
    if (index < 0 || index >= kResearchTypeCount)
        index = kResearchGeneralEquipment;
    return ResearchTypes().keywordId[index];
}

const char* ResearchTypeKeywordText(int32_t index)
{
    if (index < 0 || index >= kResearchTypeCount)
        index = kResearchGeneralEquipment;
    return ResearchTypes().keyword[index];
}
