// Event commands carried out, taken back and applied at load: which apply, what each row posts
// (type, receiver, size, payload and road), and the tables the rows post from.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "country/CountryFixture.h"
#include "core/ObjectRegistry.h"
#include "core/StatementReader.h"
#include "country/CountryOwnedBlocks.h"
#include "country/diplomacy/Diplomacy.h"
#include "database/GlobalData.h"
#include "database/Technology.h"
#include "database/UnitDatabase.h"
#include "engine/EventCatalogue.h"
#include "engine/EventClasses.h"
#include "engine/EventTypes.h"
#include "engine/KVEvent.h"
#include "engine/Scheduler.h"
#include "events/EventCommand.h"
#include "events/EventCommandExecutor.h"
#include "events/ScriptedEvent.h"
#include "events/commands/CommandRun.h"
#include "events/commands/CommandTables.h"
#include "scenario/ScenarioInfo.h"
#include "support/ScriptBlock.h"

namespace {

// Country 343 matters to the rules: a province it controls is refused to secedeprovince with which
// -1.
constexpr uint32_t kSelf = 5, kOther = 6, kRebels = 343;

/** One posted event: how it left, and its bytes. */
struct Posted {
    std::string road;  // "send" (routed, network on), "route" (routed here alone), "queue", "dated"
    uint16_t type;
    CObjectId receiver;
    std::vector<uint8_t> bytes;
    // Offsets count from the start of the event data, header included: in the 18-byte type-383
    // event the one payload field is read at 14.
    int32_t I32(int at) const { return int32_t(ReadLE32(bytes.data() + at)); }
    float F32(int at) const
    {
        // Copying the bits avoids reading a float through a pointer to bytes that may not be
        // aligned for it.
        float f;
        uint32_t u = ReadLE32(bytes.data() + at);
        std::memcpy(&f, &u, 4);
        return f;
    }
    uint16_t U16(int at) const { return ReadLE16(bytes.data() + at); }
    // An id is stored as a 16-bit part followed at once by a 32-bit part, so it takes six bytes.
    CObjectId Id(int at) const { return CObjectId(ReadLE16(bytes.data() + at), ReadLE32(bytes.data() + at + 2)); }
};

// The records live at file scope because the hooks are plain function pointers and cannot carry
// the fixture with them.
std::vector<Posted> gPosted;

Posted Record(const CKVEvent& e, const char* road)
{
    Posted p{road, e.GetType(), e.GetReceiver(), {}};
    // The bytes are copied, so a record outlives its event; Run deletes the queued ones before the
    // test looks at them.
    p.bytes.assign(e.data, e.data + e.GetDataSize());
    return p;
}

void ObserveRoute(const CKVEvent& e) { gPosted.push_back(Record(e, e.network ? "send" : "route")); }

std::vector<Posted> gHeld;
// A stamp with year 0 counts as undated, so the event is recorded as "queue" and not "dated".
void HoldQueued(CKVEvent* e) { gHeld.push_back(Record(*e, e->GetStamp().year ? "dated" : "queue")); }

int32_t gEndMode = -1, gEndValue = -1;
// Start values that no check expects: the run without an event reports id 0, which must not be
// confused with a hook that was not called.
uint32_t gEndEvent = 99999;
void RecordEnd(int32_t mode, int32_t value, uint32_t eventId)
{
    gEndMode = mode;
    gEndValue = value;
    gEndEvent = eventId;
}

class EventCommandExecutorTest : public qvtest::CountryFixture {
protected:
    void SetUp() override
    {
        qvtest::CountryFixture::SetUp();
        ResetObjectRegistries(kNullId, 0);
        MakeProvinces(12);
        // A fatal failure inside a helper ends just that helper; this wrapper makes it end SetUp
        // as well.
        ASSERT_NO_FATAL_FAILURE(qvtest::StartStoppedClock());
        self = Make(kSelf);
        other = Make(kOther);
        rebels = Make(kRebels);
        savedRoute = RouteObserver;
        RouteObserver = [](const CKVEvent& e) { ObserveRoute(e); };
        gPosted.clear();
        gHeld.clear();
        savedTypeCount = DivisionTypeCount;
        // The whole table is saved although four entries change, so TearDown can restore it with
        // one copy.
        std::memcpy(savedBase, DivisionBaseTypes, sizeof savedBase);
        // Types 0 and 1 land, 2 air, 3 naval.
        DivisionTypeCount = 4;
        DivisionBaseTypes[0] = 0;
        DivisionBaseTypes[1] = 5;
        DivisionBaseTypes[2] = 12;
        DivisionBaseTypes[3] = 25;
        savedEnd = EventCommandGameEnd;
        // Command 44 reports through this hook, which lets the tests read its mode, value and
        // event id.
        EventCommandGameEnd = RecordEnd;
    }
    void TearDown() override
    {
        EventCommandGameEnd = savedEnd;
        RouteObserver = savedRoute;
        Scheduler.DeleteAll();
        DivisionTypeCount = savedTypeCount;
        std::memcpy(DivisionBaseTypes, savedBase, sizeof savedBase);
        // The fixture owns each command made by Command(); the lists built in Run merely borrow
        // them.
        for (CEventCommand* c : owned)
            delete c;
        // A test may point this at a local header and then leave early on a failed assertion, so
        // it is cleared here to keep it from dangling.
        GlobalData.scenario = nullptr;
        qvtest::EndStoppedClock();
        qvtest::CountryFixture::TearDown();
    }

    CEventCommand* Command(int32_t type, int32_t which, float value, int32_t when = 0, int32_t where = 0)
    {
        auto* c = new CEventCommand(type, which, value);
        // Commands built here bypass the parser, so the as-read copies are filled by hand along
        // with the working values.
        c->when = c->whenAsRead = when;
        c->where = c->whereAsRead = where;
        owned.push_back(c);
        return c;
    }
    /** Runs the list; what was sent is in gPosted, what waits in the scheduler follows it. */
    std::vector<Posted> Run(std::vector<CEventCommand*> commands, bool undo = false, CScriptedEvent* event = nullptr)
    {
        CLinkedList<CEventCommand*> list;
        for (CEventCommand* c : commands)
            list.AddTail(c);
        // Cleared for each run, so a result holds the events of that run alone and counts can be
        // compared exactly.
        gPosted.clear();
        gHeld.clear();
        if (undo)
            UndoEventCommands(list, self, event, nullptr);
        else
            ExecuteEventCommand(list, self, event, nullptr);
        // Waiting events are recorded first and deleted afterwards, which also leaves the
        // scheduler empty for the next run.
        Scheduler.ForEach(HoldQueued);
        Scheduler.DeleteAll();
        std::vector<Posted> all = gPosted;
        all.insert(all.end(), gHeld.begin(), gHeld.end());
        // Emptying the list leaves the commands alive: the flag test runs the same command twice,
        // applied and then undone.
        list.RemoveAll();
        return all;
    }
    bool Applies(CEventCommand* c)
    {
        CScriptedEvent event;
        // The event carries its country both as a pointer and as an id, and the two must name the
        // same country.
        event.currentCountry = self;
        event.country = kSelf;
        return IsEventCommandApplicable(event, *c);
    }

    CCountry* self = nullptr;
    CCountry* other = nullptr;
    CCountry* rebels = nullptr;
    std::vector<CEventCommand*> owned;
    void (*savedRoute)(const CKVEvent&) = nullptr;
    void (*savedEnd)(int32_t, int32_t, uint32_t) = nullptr;
    int32_t savedTypeCount = 0;
    int32_t savedBase[kUnitTypeSlots] = {};
};

TEST_F(EventCommandExecutorTest, ApplicabilityAndTheFrame)
{
    // Sets the scene for the table below: province 3 is a core of the acting country, province 4
    // belongs to country 6 but is controlled by 343, and country 6 is played by a human.
    self->core_provinces.AddTail(3);
    CProvince* held = GetProvince(4);
    held->owner = other;
    held->controller = rebels;
    CountryControllerKind[kOther] = kControllerLocalHuman;

    // One table: a command, and whether it applies.
    auto falseTrigger = Command(19, 0, 1.0f);
    // An `and` without children holds, so the `not` around it is false and the command must be
    // refused.
    auto* never = new CTriggerNot();
    never->AddTail(new CTriggerAnd());
    falseTrigger->trigger.AddTail(never);
    falseTrigger->hasTrigger = 1;
    auto* secede = Command(27, -1, 4.0f);
    // Command() sets the as-read copies of when and where but not this one, so it is given here.
    secede->whichAsRead = -1;
    struct Case {
        const char* what;
        CEventCommand* command;
        bool applies;
    };
    // Id 40 has no country behind it: addcore with where 40 is refused, while the country command
    // finds the slot free. Province 5000 lies far beyond the 12 made in SetUp. A type above the
    // table still counts as applicable; it is the run that passes it over, as checked further
    // down.
    const Case cases[] = {
        {"addcore of a core", Command(23, 3, 0.0f), false},
        {"addcore of another province", Command(23, 7, 0.0f), true},
        {"addcore for a country that does not exist", Command(23, 7, 0.0f, 0, 40), false},
        {"peace while not at war", Command(98, kOther, 0.0f), false},
        {"a false command trigger", falseTrigger, false},
        {"secedeprovince -1 on a province held by 343", secede, false},
        {"inherit when 0 of a human country", Command(7, kOther, 0.0f, 0), false},
        {"inherit when 3 of a human country", Command(7, kOther, 0.0f, 3), true},
        {"a negative which", Command(19, -1, 1.0f), false},
        {"country of an existing country", Command(10, kOther, 0.0f), false},
        {"country of a free slot", Command(10, 40, 0.0f), true},
        {"remove_units in area 606", Command(304, 0, 606.0f, 1), false},
        {"remove_units when 4", Command(304, 0, 6.0f, 4), false},
        {"control of a province outside the map", Command(30, kOther, 5000.0f), false},
        {"sleepleader of no leader", Command(32, 12345, 0.0f), false},
        {"a type above the table", Command(400, 0, 0.0f), true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        EXPECT_EQ(k.applies, Applies(k.command));
    }
    // At war, peace applies.
    other->diplomacy->GetRelation(kSelf)->at_war = 1;
    EXPECT_TRUE(Applies(Command(98, kOther, 0.0f)));

    // The frame: a type-400 command is passed over, and the next one still runs.
    std::vector<Posted> posted = Run({Command(400, 0, 1.0f), Command(19, 0, 2.0f)});
    // One event from two commands: the unknown type posts nothing and does not end the list.
    ASSERT_EQ(1u, posted.size());
    EXPECT_EQ(_CKVEVT_ADD_VP_, posted[0].type);
    // An empty list posts nothing; without an event the temporary one stands in for it.
    EXPECT_TRUE(Run({}).empty());
    Run({Command(44, 0, 3.0f)});
    EXPECT_EQ(1, gEndMode);
    EXPECT_EQ(3, gEndValue);
    EXPECT_EQ(0u, gEndEvent);
    CScriptedEvent given;
    given.SetId(77);
    given.currentCountry = self;
    Run({Command(44, 0, 2.0f)}, false, &given);
    EXPECT_EQ(77u, gEndEvent);
}

TEST_F(EventCommandExecutorTest, RowsPostTheirBytes)
{
    other->diplomacy->GetRelation(kSelf)->value = 150.0f;
    self->diplomacy->GetRelation(kOther)->value = 150.0f;

    // revoltrisk: which months from the zero date, a year when which is below 1.
    std::vector<Posted> zero = Run({Command(1, 0, 7.0f)});
    std::vector<Posted> year = Run({Command(1, 12, 7.0f)});
    std::vector<Posted> three = Run({Command(1, 3, 7.0f)});
    ASSERT_EQ(1u, zero.size());
    ASSERT_EQ(1u, three.size());
    EXPECT_EQ("queue", zero[0].road);
    EXPECT_EQ(_CKVEVT_CHANGE_MODIFIER_, zero[0].type);
    EXPECT_EQ(24u, zero[0].bytes.size());
    EXPECT_EQ(7, zero[0].I32(14));
    EXPECT_EQ(year[0].bytes, zero[0].bytes);
    EXPECT_NE(three[0].bytes, zero[0].bytes);

    std::vector<Posted> relation = Run({Command(12, kOther, 50.0f)});
    ASSERT_EQ(1u, relation.size());
    EXPECT_EQ(_CKVEVT_EXEC_RELATION_, relation[0].type);
    EXPECT_EQ(30u, relation[0].bytes.size());
    EXPECT_FLOAT_EQ(-100.0f, relation[0].F32(14));
    // The two countries travel in a fixed order, the acting one at 22 and the one named by which
    // at 26.
    EXPECT_EQ(int32_t(kSelf), relation[0].I32(22));
    EXPECT_EQ(int32_t(kOther), relation[0].I32(26));

    // convoy when 5: oil and energy on, the others off, all five to the game server.
    std::vector<Posted> convoy = Run({Command(79, 2, 3.0f, 5)});
    // With when 5 = 1 + 4 the first and third flags are on. The filter relies on the toggle types
    // lying at or above the oil one, and drops whatever else the command posts.
    std::vector<int32_t> flags;
    for (const Posted& p : convoy)
        if (p.type >= _CKVEVT_CONVOY_TOGGLE_OIL_ && p.receiver == kAllSubServersId)
            flags.push_back(p.I32(20));
    EXPECT_EQ((std::vector<int32_t>{1, 0, 1, 0, 0}), flags);

    // The ten free_* kinds in keyword order.
    std::vector<CEventCommand*> free;
    // Kinds do not follow the codes throughout: 87 to 89 give 1 to 3, but 90 gives 5, 91 gives 6
    // and 92 gives 4, after which 93 to 96 give 7 to 10.
    for (int32_t code = 87; code <= 96; ++code)
        free.push_back(Command(code, 0, 2.5f));
    std::vector<int32_t> kinds;
    for (const Posted& p : Run(free)) {
        EXPECT_EQ("send", p.road);
        EXPECT_FLOAT_EQ(2.5f, p.F32(18));
        kinds.push_back(p.I32(14));
    }
    EXPECT_EQ((std::vector<int32_t>{1, 2, 3, 5, 6, 4, 7, 8, 9, 10}), kinds);

    // soft_attack on the land kind: one 363 per land type, with its own index.
    auto* soft = Command(105, 0, 1.5f);
    // With this flag, which is a kind of unit and not a type index. SetUp made types 0 and 1 land,
    // so which 0 reaches exactly those two and the events carry 0 and 1 at offset 22.
    soft->unitKind = 1;
    std::vector<Posted> models = Run({soft});
    ASSERT_EQ(2u, models.size());
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(_CKVEVT_UPDATE_DIVISION_VALUE_, models[i].type);
        EXPECT_EQ(32u, models[i].bytes.size());
        EXPECT_EQ(i, models[i].I32(22));
        EXPECT_EQ(0, models[i].I32(26));
    }
    // 12 is what the parser stores for `which = all`. It matches none of the kinds here, so
    // nothing is posted, not one event per type.
    auto* all = Command(105, 12, 1.5f);
    all->unitKind = 1;
    EXPECT_TRUE(Run({all}).empty());

    // snow_attack on a brigade: the brigade type plus 140, modifier 2.
    auto* snow = Command(170, 3, 0.25f);
    snow->whichIsBrigade = 1;
    std::vector<Posted> modifier = Run({snow});
    ASSERT_EQ(1u, modifier.size());
    EXPECT_EQ(_CKVEVT_UNIT_MODIFIER_, modifier[0].type);
    EXPECT_EQ(26u, modifier[0].bytes.size());
    EXPECT_EQ(143, modifier[0].I32(18));
    EXPECT_EQ(2, modifier[0].I32(22));

    // setflag: 0 stores 1, 40000 stops at 32767; 16 bits at 78, the global owner at 80.
    for (auto [value, stored] : {std::pair{0.0f, 1}, std::pair{40000.0f, 32767}}) {
        auto* flag = Command(282, 0, value);
        std::strcpy(flag->text, "test_flag");
        std::vector<Posted> p = Run({flag});
        ASSERT_EQ(1u, p.size());
        EXPECT_EQ(_CKVEVT_SET_FLAG_, p[0].type);
        EXPECT_EQ(86u, p[0].bytes.size());
        EXPECT_STREQ("test_flag", reinterpret_cast<const char*>(p[0].bytes.data() + 14));
        // The name starts at 14 and the value at 78, which leaves 64 bytes for the text and its
        // terminating zero.
        EXPECT_EQ(stored, p[0].U16(78));
        EXPECT_EQ(344, p[0].I32(80));
    }
}

TEST_F(EventCommandExecutorTest, GenericEventsAndLayoutsTravelAtTheirSizes)
{
    // Every type the generic constructors build: its size, the receiver's class, and a zero block.
    for (const CommandNumber& row : kGenericEventSizes) {
        SCOPED_TRACE(row.code);
        // Type 383 has a constructor of its own that also takes the technology; 0 is passed so
        // that the zero-payload check below holds for it too.
        CKVEvent* e = row.code == 383 ? NewReactivateTechEvent(CObjectId(3, 9), 0)
                                      : NewCommandEvent(uint16_t(row.code), CObjectId(3, 9));
        EXPECT_EQ(row.number, e->GetDataSize());
        // The size is kept in two tables, the generic one and the catalogue, and a change to one
        // must be made in the other.
        EXPECT_EQ(kEventCatalogue[row.code].size, e->GetDataSize());
        EXPECT_EQ(row.code, e->GetType());
        EXPECT_EQ(CObjectId(3, 9), e->GetReceiver());
        // A freshly built event is local and off the network, which ObserveRoute would record as
        // "route"; sending it out takes a further step.
        EXPECT_EQ(0, e->network);
        EXPECT_EQ(1, e->local);
        // The bytes from the receiver offset up to the end of the header are left out of both
        // loops, because the receiver id set above is stored there.
        for (int i = CEventData::kStampOffset; i < CEventData::kReceiverOffset; ++i)
            EXPECT_EQ(0, e->data[i]);
        for (int i = CEventData::kHeaderSize; i < e->GetDataSize(); ++i)
            EXPECT_EQ(0, e->data[i]) << "byte " << i;
        delete e;
    }
    // The layouts the rows share with their receivers.
    for (auto [type, size] : {std::pair{_CKVEVT_EXEC_LEAVE_ALLIANCE_, 30}, std::pair{_CKVEVT_DIVISION_LOSSES_, 24},
                              std::pair{_CKVEVT_SET_FLAG_, 86}, std::pair{_CKVEVT_INC_FLAG_, 86}}) {
        CKVEvent* e = NewCommandEvent(uint16_t(type), CObjectId(3, 9));
        EXPECT_EQ(size, e->GetDataSize()) << type;
        delete e;
    }
}

TEST_F(EventCommandExecutorTest, TablesHoldTheirRowsAndSamples)
{
    // These counts pin the table lengths, so adding or removing a row means changing the number
    // here too.
    EXPECT_EQ(36, kUnitAttributeCount);
    EXPECT_EQ(51, kUnitModifierCount);
    EXPECT_EQ(182, kLoadTimeCommandCount);
    EXPECT_EQ(41, kGenericEventCount);
    // Where the numbers leave the code order.
    EXPECT_EQ(14, UnitAttributeOfCode(116));
    // Codes 116 and 117 give 14 and 12, so an attribute number has to be looked up and cannot be
    // had by subtracting a base from the code.
    EXPECT_EQ(12, UnitAttributeOfCode(117));
    EXPECT_EQ(25, UnitAttributeOfCode(131));
    // -1 marks a code that is no unit attribute; 141 is new_model.
    EXPECT_EQ(-1, UnitAttributeOfCode(141));
    EXPECT_EQ(0, UnitModifierOfCode(298));
    EXPECT_EQ(18, UnitModifierOfCode(186));
    EXPECT_EQ(-1, UnitModifierOfCode(185));
    EXPECT_EQ(50, UnitModifierOfCode(214));
    EXPECT_TRUE(IsLoadTimeCommand(105));
    EXPECT_TRUE(IsLoadTimeCommand(222));
    // 185 is neither a unit modifier nor a load-time command, although 186 just after it is
    // modifier 18.
    EXPECT_FALSE(IsLoadTimeCommand(185));
    EXPECT_FALSE(IsLoadTimeCommand(97));
    EXPECT_EQ(-4, kStrengthClassCodes[1]);
    EXPECT_EQ(-2, kDemobilizeClassCodes[1]);
    EXPECT_EQ(473, kAutoTradeBases[1] + 2);
    EXPECT_EQ(24, GenericEventSize(140));
}

TEST_F(EventCommandExecutorTest, TechnologiesApplyAtLoadAndUndo)
{
    // A starting technology's model change: once for a scenario, never for a saved game.
    auto* tech = new CTechApplication();
    // The id must match the 4711 in the `techapps` block below, as that number is how the script
    // refers to this technology.
    tech->CRegisteredReceiver::SetId(CObjectId(kKindDatabaseObject, 4711));
    auto* model = new CEventCommand(105, 0, 2.0f);
    // Code 97 is not a load-time command while 105 is, so the pair shows that loading picks among
    // the effects of one technology.
    auto* money = new CEventCommand(97, 0, 50.0f);
    tech->effects.commands.AddTail(model);
    tech->effects.commands.AddTail(money);
    ScenarioInfo header;
    GlobalData.scenario = &header;
    BuildKeywordMap();
    for (bool saved : {false, true}) {
        SCOPED_TRACE(saved);
        header.saved = saved;
        // Both passes load into the same country, so the technology learnt in the first must be
        // gone before the second.
        self->known_technologies.RemoveAll();
        gPosted.clear();
        qvtest::WriteFile("in.txt", "country = { tag = GER\ntechapps = { 4711 } }\n");
        CStatementReader reader("in.txt", "r");
        // The first read enters the country block and the second takes `tag = GER`, which leaves
        // LoadFromScript to begin at `techapps`.
        ASSERT_EQ(1, reader.ReadStatement());
        ASSERT_EQ(1, reader.ReadStatement());
        reader.currentCountry = kSelf;
        self->LoadFromScript(reader);
        std::vector<Posted> models;
        for (const Posted& p : gPosted)
            if (p.type == _CKVEVT_UPDATE_DIVISION_VALUE_)
                models.push_back(p);
        ASSERT_EQ(saved ? 0u : 1u, models.size());
        if (!saved) {
            // At load the change is routed on this machine alone, neither queued nor sent, which
            // is why the scheduler and its outgoing list must be empty below.
            EXPECT_EQ("route", models[0].road);
            EXPECT_FLOAT_EQ(2.0f, models[0].F32(14));
        }
        EXPECT_TRUE(Scheduler.IsAllEmpty());
        EXPECT_EQ(0, Scheduler.GetOutgoingCount());
    }
    // The header is a local variable, so the global pointer is cleared before it goes out of
    // scope.
    GlobalData.scenario = nullptr;
    delete tech;

    // Undo: research_mod reversed, deactivate becomes 383, 312 ignored, gain_tech applied again.
    auto* deactivate = Command(215, 31, 0.0f);
    std::vector<Posted> undone =
        Run({Command(266, 0, 10.0f), deactivate, Command(312, 2, 0.0f), Command(67, 9, 0.0f)}, true);
    // Four commands give three events, since 312 has nothing to post. The rest come out in list
    // order, not reversed.
    ASSERT_EQ(3u, undone.size());
    EXPECT_EQ(_CKVEVT_RESEARCH_MOD_, undone[0].type);
    EXPECT_FLOAT_EQ(-10.0f, undone[0].F32(18));
    EXPECT_EQ(383, undone[1].type);
    EXPECT_EQ(18u, undone[1].bytes.size());
    EXPECT_EQ(31, undone[1].I32(14));
    EXPECT_EQ("send", undone[1].road);
    EXPECT_EQ(_CKVEVT_GAIN_TECH_, undone[2].type);
    EXPECT_EQ(9, undone[2].I32(14));

    // A flag row posts the same flag event applied and undone: every machine sees it.
    auto* flag = Command(285, 0, 4.0f);
    std::strcpy(flag->text, "own_flag");
    std::vector<Posted> applied = Run({flag});
    std::vector<Posted> taken = Run({flag}, true);
    ASSERT_EQ(1u, applied.size());
    ASSERT_EQ(1u, taken.size());
    EXPECT_EQ("send", taken[0].road);
    // Undoing does not negate the value or clear the flag: the bytes are the same both times. The
    // owner at 80 is the acting country, whereas setflag, code 282, stores 344 there.
    EXPECT_EQ(applied[0].bytes, taken[0].bytes);
    EXPECT_EQ(int32_t(kSelf), taken[0].I32(80));
}

}  // namespace
