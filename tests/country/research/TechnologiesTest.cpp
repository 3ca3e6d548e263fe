// Technologies handed over, taken away, switched off and on, gained and stolen; unit models and the
// unit modifier table; intelligence values and research sabotage.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "country/CountryFixture.h"
#include "core/ObjectRegistry.h"
#include "core/ScriptKeywords.h"
#include "country/diplomacy/DiplomaticCosts.h"
#include "database/DomesticPolicy.h"
#include "database/MiscConstants.h"
#include "database/TechTeam.h"
#include "database/Technology.h"
#include "engine/EventCatalogue.h"
#include "engine/EventClasses.h"
#include "engine/EventTypes.h"
#include "events/EventAction.h"
#include "events/EventCommandExecutor.h"
#include "gamescreen/GameMessages.h"
#include "support/PostedMessages.h"
#include "net/DirectPlaySession.h"
#include "support/ScriptBlock.h"

namespace {

// Sends country 1 events that change its technologies, unit models, modifiers, intelligence and
// research, and checks the lists, the giver's money, the posted messages and the effects that ran.
// The fixture registers one technology with a single effect command, and a global observer records
// the commands as they are executed. DirectPlaySession decides whether the code acts as host or
// client: no session counts as host, and effects are expected there alone. The last test needs no
// world and reads the event catalogue directly.
constexpr uint32_t kReceiver = 1, kGiver = 2;
// The fixture registers 100 but not 999, so an event naming 999 finds no technology.
constexpr uint32_t kEffectsTech = 100, kMissingTech = 999;

struct Observed {
    double value;
    uint32_t country;
};
// Kept outside the fixture because the observer is a free function with no test object to reach.
std::vector<Observed> gObserved;
void ObserveCommand(const CEventCommand& command, uint32_t countryId) { gObserved.push_back({command.value, countryId}); }

class TechnologiesTest : public qvtest::CountryFixture {
protected:
    void SetUp() override
    {
        qvtest::CountryFixture::SetUp();
        ResetObjectRegistries(kNullId, 0);
        // If the clock fails to start, SetUp returns here instead of building countries on top of
        // the failure.
        ASSERT_NO_FATAL_FAILURE(qvtest::StartStoppedClock());
        // The list is read by position, so leftovers from elsewhere would shift the costs away
        // from their action numbers.
        DiploCostList.RemoveAll();
        // Action i costs 10 * i: the gift (18) costs 180.
        for (int i = 0; i < kDiploActionCount; ++i)
            DiploCostList.AddTail(float(10 * i));
        qvtest::PostedMessages().clear();
        for (uint32_t id : {kReceiver, kGiver}) {
            CCountry* c = Make(id);
            for (int row : {25, 26, 27})
                c->policy->effects[row] = 1.0f;
            // Enough to pay for a gift of 180, and the tests work out the charge as what is
            // missing from 1000.
            c->stockpile[kResourceMoney] = 1000.0f;
        }
        // A human giver pays the full cost (the computer gives for nothing).
        CountryControllerKind[kGiver] = kControllerRemoteHuman;
        BuildKeywordMap();
        technology = new CTechApplication();
        technology->CRegisteredReceiver::SetId(CObjectId(kKindTechnology, kEffectsTech));
        technology->SetName("TECH_APP_100");
        // Matches the two progress slots that AddProject fills.
        technology->componentCount = 2;
        auto* command = new CEventCommand();
        command->type = 156;  // intelligence
        // Selector 3 addresses the country's own value, as the intelligence cases further down
        // show.
        command->which = 3;
        command->value = 5.0;
        technology->effects.commands.AddTail(command);
        // The record is global and would otherwise carry commands over from an earlier test.
        gObserved.clear();
        EventCommandObserver = ObserveCommand;
    }
    void TearDown() override
    {
        // The observer and the session are globals, so they are unhooked before the objects they
        // could touch go away.
        EventCommandObserver = nullptr;
        DirectPlaySession = nullptr;
        DiploCostList.RemoveAll();
        qvtest::PostedMessages().clear();
        qvtest::EndStoppedClock();
        qvtest::CountryFixture::TearDown();
        // Projects left in a country point at these teams and at the technology, so both outlive
        // the base fixture's teardown. The registries go last, after the objects that hold ids in
        // them.
        for (CTechTeam* team : teams)
            delete team;
        teams.clear();
        delete technology;
        technology = nullptr;
        FreeObjectRegistries();
    }
    static CCountry* C(uint32_t id) { return CountryTable[id]; }
    static CObjectId Tech(uint32_t id) { return CObjectId(kKindTechnology, id); }
    // The fixture keeps ownership of the team, while the project belongs to the country's list and
    // is deleted by whoever empties it. The two slots get different nonzero values, such as 10 and
    // 11, so that a wipe to 0 can be seen in both.
    CTechProject* AddProject(CCountry* c, CTechApplication* application, int32_t progress)
    {
        auto* team = new CTechTeam();
        teams.push_back(team);
        auto* project = new CTechProject(c);
        project->application = application;
        project->team = team;
        // The back link lets a test see that ending a project frees its team.
        team->project = project;
        for (int i = 0; i < 2; ++i)
            project->progress[i] = float(progress + i);
        c->research_projects.AddTail(project);
        return project;
    }
    int32_t SendTech(uint16_t type, uint32_t tech)
    {
        CCatalogueEvent e(type, C(kReceiver)->GetId());
        // A gift carries a full six-byte id at 14 and the giver at 20, while the other technology
        // events carry a bare number at 14.
        if (type == _CKVEVT_GET_TECH_) {
            e.SetId(14, Tech(tech));
            e.SetI32(20, int32_t(kGiver));
        } else {
            e.SetU32(14, tech);
        }
        return C(kReceiver)->HandleEvent(&e);
    }

    CTechApplication* technology = nullptr;
    std::vector<CTechTeam*> teams;
};

TEST_F(TechnologiesTest, TechnologyEventsChangeTheListsChargeAndRunEffectsOnTheHostOnly)
{
    // The values are bits, so a case can combine them: kKnown | kProject is 9 and starts with both
    // the list entry and a running project.
    enum Start : uint8_t { kNone = 0, kKnown = 1, kDeactivated = 2, kBlueprint = 4, kProject = 8 };
    struct Case {
        const char* what;
        uint16_t type;
        uint32_t tech;
        uint8_t start;
        bool host, human;
        // Gifts are answered with 0 and the other technology events with 3, whether or not
        // anything changed.
        int32_t result;
        bool known, deactivated, blueprint, removed;
        int32_t effects;  // observed commands: +1 applied, -1 taken back, 0 none
        float charged;
        int32_t message;  // 0: none posted
        bool projectLeft;
    };
    // A gift of an existing technology costs the giver 180 even if the receiver knows it or has it
    // deactivated, and only a missing one is free. A message appears in the cases where a human on
    // the host really gains or loses something: 9 for a gift, 10 for a removal. A project on the
    // technology ends when the technology becomes known, but stays if it was known before.
    const Case cases[] = {
        {"gift on the host", _CKVEVT_GET_TECH_, kEffectsTech, kProject, true, true, 0, true, false, false, false, 1, 180, 9, false},
        {"gift on a client: no effects", _CKVEVT_GET_TECH_, kEffectsTech, kNone, false, false, 0, true, false, false, false, 0, 180, 0, false},
        {"gift of a known one still charges", _CKVEVT_GET_TECH_, kEffectsTech, kKnown | kProject, true, true, 0, true, false, false, false, 0, 180, 0, true},
        {"gift of a deactivated one charges, adds nothing", _CKVEVT_GET_TECH_, kEffectsTech, kDeactivated, true, true, 0, false, true, false, false, 0, 180, 0, false},
        {"gift of nothing", _CKVEVT_GET_TECH_, kMissingTech, kNone, true, true, 0, false, false, false, false, 0, 0, 0, false},
        {"removal on the host", _CKVEVT_REMOVE_TECH_, kEffectsTech, kKnown, true, true, 3, false, false, false, true, -1, 0, 10, false},
        {"removal on a client", _CKVEVT_REMOVE_TECH_, kEffectsTech, kKnown, false, false, 3, false, false, false, true, 0, 0, 0, false},
        {"removal of an unknown one posts nothing", _CKVEVT_REMOVE_TECH_, kEffectsTech, kNone, true, true, 3, false, false, false, false, 0, 0, 0, false},
        {"deactivate", _CKVEVT_DEACTIVATE_TECH_, kEffectsTech, kKnown, true, true, 3, true, true, false, false, 0, 0, 0, false},
        {"383 re-activates without effects", 383, kEffectsTech, kKnown | kDeactivated, true, true, 3, true, false, false, false, 0, 0, 0, false},
        {"activate re-activates without effects", _CKVEVT_ACTIVATE_TECH_, kEffectsTech, kKnown | kDeactivated, true, true, 3, true, false, false, false, 0, 0, 0, false},
        {"gain of a known one is a blueprint", _CKVEVT_GAIN_TECH_, kEffectsTech, kKnown, true, true, 3, true, false, true, false, 0, 0, 0, false},
        {"gain of a deactivated one", _CKVEVT_GAIN_TECH_, kEffectsTech, kDeactivated, true, true, 3, false, true, false, false, 0, 0, 0, false},
        {"gain of nothing", _CKVEVT_GAIN_TECH_, kMissingTech, kNone, true, true, 3, false, false, false, false, 0, 0, 0, false},
        {"steal on the host ends the project", _CKVEVT_STEAL_TECH_, kEffectsTech, kProject, true, true, 3, true, false, false, false, 1, 0, 0, false},
        {"steal on a client", _CKVEVT_STEAL_TECH_, kEffectsTech, kProject, false, true, 3, true, false, false, false, 0, 0, 0, false},
        {"steal of a known one", _CKVEVT_STEAL_TECH_, kEffectsTech, kKnown | kProject, true, true, 3, true, false, false, false, 0, 0, 0, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        CCountry* c = C(kReceiver);
        // The cases share one world, so whatever an earlier case may have left in the lists is
        // cleared by hand.
        c->known_technologies.RemoveAll();
        c->deactivated_technologies.RemoveAll();
        c->blueprints.RemoveAll();
        c->removed_technologies.RemoveAll();
        while (c->research_projects.head) {
            // The project is deleted while its node can still be reached, and the node is taken
            // out afterwards.
            delete c->research_projects.head->value;
            c->research_projects.RemoveNode(c->research_projects.head);
        }
        if (k.start & kKnown)
            c->known_technologies.AddTail(Tech(kEffectsTech));
        if (k.start & kDeactivated)
            c->deactivated_technologies.AddTail(Tech(kEffectsTech));
        CTechTeam* team = nullptr;
        if (k.start & kProject)
            team = AddProject(c, technology, 10)->team;
        CountryControllerKind[kReceiver] = k.human ? kControllerLocalHuman : kControllerComputer;
        CDirectPlaySession client;
        client.isOpen = 1;
        client.isHost = 0;
        // A null session stands for the host here. A client is an open session with isHost at 0.
        DirectPlaySession = k.host ? nullptr : &client;
        C(kGiver)->stockpile[kResourceMoney] = 1000.0f;
        qvtest::PostedMessages().clear();
        gObserved.clear();

        EXPECT_EQ(k.result, SendTech(k.type, k.tech));
        // The session object lives on this iteration's stack, so the global pointer is dropped
        // before it goes out of scope.
        DirectPlaySession = nullptr;
        EXPECT_EQ(k.known, c->known_technologies.Contains(Tech(kEffectsTech)));
        EXPECT_EQ(k.deactivated, c->deactivated_technologies.Contains(Tech(kEffectsTech)));
        EXPECT_EQ(k.blueprint, c->blueprints.Contains(Tech(kEffectsTech)));
        EXPECT_EQ(k.removed, c->removed_technologies.Contains(Tech(kEffectsTech)));
        // Contains would miss a duplicate, so the count also proves that a gift or a steal of a
        // known technology adds no second entry.
        EXPECT_EQ(k.known ? 1 : 0, c->known_technologies.GetCount());
        // Stops the test before gObserved[0] is read from an empty record. The sign in the effects
        // column is for the reader: applying and taking back both expect one command.
        ASSERT_EQ(k.effects != 0 ? 1u : 0u, gObserved.size());
        if (k.effects != 0) {
            // Taking it back runs the same command: intelligence is a row that applies again.
            EXPECT_DOUBLE_EQ(5.0, gObserved[0].value);
            EXPECT_EQ(kReceiver, gObserved[0].country);
        }
        // A charged gift leaves 820 of the 1000, which gives 180.
        EXPECT_FLOAT_EQ(k.charged, 1000.0f - C(kGiver)->stockpile[kResourceMoney]);
        EXPECT_EQ(k.message, qvtest::PostedMessages().empty() ? 0 : qvtest::PostedMessages().back().number);
        EXPECT_EQ(k.projectLeft ? 1 : 0, c->research_projects.GetCount());
        // The team is null when the case started without a project, and it keeps its link when the
        // project stays.
        if (team && !k.projectLeft) {
            EXPECT_EQ(nullptr, team->project);  // the team is free again
        }
    }
    // The negated run leaves the technology's own values alone.
    EXPECT_DOUBLE_EQ(5.0, technology->effects.commands.head->value->value);
}

TEST_F(TechnologiesTest, TheGiftMessageNamesTheGiverAndTheRemovalListKeepsOneEntry)
{
    // Messages are expected for a human receiver, and this test reads the last one posted.
    CountryControllerKind[kReceiver] = kControllerLocalHuman;
    EXPECT_EQ(0, SendTech(_CKVEVT_GET_TECH_, kEffectsTech));
    ASSERT_FALSE(qvtest::PostedMessages().empty());
    const qvtest::PostedMessage& gift = qvtest::PostedMessages().back();
    EXPECT_EQ(kGiver, gift.country);
    // The size is checked first because the next lines index into the texts.
    ASSERT_EQ(3u, gift.texts.size());
    EXPECT_EQ("", gift.texts[0]);
    // A country without a name must show up as an empty text, and building a std::string from null
    // would be undefined.
    EXPECT_EQ(C(kGiver)->GetName() ? std::string(C(kGiver)->GetName()) : std::string(), gift.texts[1]);

    // Removed, given again and removed again: the removed list holds it once.
    EXPECT_EQ(3, SendTech(_CKVEVT_REMOVE_TECH_, kEffectsTech));
    EXPECT_EQ(0, SendTech(_CKVEVT_GET_TECH_, kEffectsTech));
    // The gift in between makes the technology known again, so this second removal is a real one
    // and could add a second entry.
    EXPECT_EQ(3, SendTech(_CKVEVT_REMOVE_TECH_, kEffectsTech));
    EXPECT_EQ(1, C(kReceiver)->removed_technologies.GetCount());
    // The removal message carries the receiver itself, where the gift message carried the giver.
    EXPECT_EQ(kReceiver, qvtest::PostedMessages().back().country);
    EXPECT_EQ(10, qvtest::PostedMessages().back().number);
}

TEST_F(TechnologiesTest, ModelsScrapsModifiersAndIntelligence)
{
    CCountry* c = C(kReceiver);
    // Builds an event, lets the caller write its payload, and passes it to the receiver. The
    // payload differs by type, so the offsets sit in the small wrappers below.
    auto send = [c](uint16_t type, auto&& fill) {
        CCatalogueEvent e(type, c->GetId());
        fill(e);
        return c->HandleEvent(&e);
    };
    auto models = [](const CLinkedList<uint16_t>& list) {
        std::vector<int> out;
        for (auto* n = list.head; n; n = n->next)
            out.push_back(n->value);
        return out;
    };
    auto newModel = [&](uint16_t model, uint32_t type, uint8_t brigade) {
        return send(_CKVEVT_NEW_UNIT_MODEL_, [&](CKVEvent& e) {
            e.SetU16(14, model);
            e.SetU32(18, type);
            // The last byte picks the table: 0 puts the model in division_models and 1 in
            // brigade_models.
            e.SetU8(22, brigade);
        });
    };
    c->division_models[3].RemoveAll();
    // The list runs from the highest model to the lowest, and a new one must keep that order: 3
    // goes between 5 and 2, 1 goes before 0, and 7 becomes the head.
    for (uint16_t m : {5, 2, 0})
        c->division_models[3].AddTail(m);
    EXPECT_EQ(3, newModel(3, 3, 0));
    EXPECT_EQ((std::vector<int>{5, 3, 2, 0}), models(c->division_models[3]));
    EXPECT_EQ(3, newModel(1, 3, 0));
    EXPECT_EQ(3, newModel(7, 3, 0));
    EXPECT_EQ((std::vector<int>{7, 5, 3, 2, 1, 0}), models(c->division_models[3]));
    // A listed model that was scrapped stays scrapped and is not listed twice.
    c->obsolete_division_models[3].AddTail(2);
    EXPECT_EQ(3, newModel(2, 3, 0));
    EXPECT_EQ((std::vector<int>{7, 5, 3, 2, 1, 0}), models(c->division_models[3]));
    EXPECT_TRUE(c->obsolete_division_models[3].Contains(2));
    c->brigade_models[4].RemoveAll();
    EXPECT_EQ(3, newModel(1, 4, 1));
    EXPECT_EQ((std::vector<int>{1}), models(c->brigade_models[4]));
    // Types run from 0 to 139, so 140 is the first one past the tables.
    EXPECT_EQ(3, newModel(1, 140, 0));  // no such type: nothing

    auto scrap = [&](uint16_t type, uint32_t unitType, float model) {
        return send(type, [&](CKVEvent& e) {
            e.SetU32(14, unitType);
            // The model number travels as a float and loses its fraction: 2.9 and 2.1 both mean
            // model 2, so the second scrap adds nothing.
            e.SetF32(18, model);
        });
    };
    EXPECT_EQ(3, scrap(_CKVEVT_SCRAP_DIVISION_MODEL_, 5, 2.9f));
    EXPECT_EQ(3, scrap(_CKVEVT_SCRAP_DIVISION_MODEL_, 5, 2.1f));
    EXPECT_EQ((std::vector<int>{2}), models(c->obsolete_division_models[5]));
    EXPECT_EQ(3, scrap(_CKVEVT_SCRAP_BRIGADE_MODEL_, 5, 1.5f));
    EXPECT_EQ((std::vector<int>{1}), models(c->obsolete_brigade_models[5]));
    EXPECT_EQ(3, scrap(_CKVEVT_SCRAP_DIVISION_MODEL_, 140, 1.0f));
    EXPECT_EQ(3, scrap(_CKVEVT_SCRAP_DIVISION_MODEL_, 6, -7.0f));
    // A negative model and one far too large are both dropped, which the empty list for type 6
    // confirms.
    EXPECT_EQ(3, scrap(_CKVEVT_SCRAP_DIVISION_MODEL_, 6, 1e9f));
    EXPECT_TRUE(c->obsolete_division_models[6].IsEmpty());

    struct Modifier {
        int16_t before;
        float v;
        int32_t row;
        uint32_t index;
        int16_t after;
    };
    // The sum is cut towards zero and held within int16: 3 - 0.5 gives 2, -3 + 0.5 gives -2, and
    // 32000 + 9999 stops at 32767. Rows 300 and -1 and index 51 lie outside the table and must
    // change nothing.
    const Modifier modifiers[] = {
        {3, -0.5f, 2, 7, 2},      {-3, 0.5f, 2, 7, -2},   {10, 2.75f, 142, 0, 12},
        {5, 1.0f, 300, 7, 5},     {5, 1.0f, -1, 7, 5},    {5, 1.0f, 2, 51, 5},
        {32000, 9999.0f, 3, 50, 32767},
    };
    for (const Modifier& m : modifiers) {
        SCOPED_TRACE(m.row * 100 + int32_t(m.index));
        const bool valid = m.row >= 0 && m.row < 280 && m.index <= 50;
        int16_t* entry = nullptr;
        // One row number covers both tables, with 0 to 139 for divisions and 140 to 279 for
        // brigades, so row 142 is brigade row 2. For an invalid pair there is no entry to compare,
        // and the flag alone is checked.
        if (valid)
            entry = m.row < 140 ? &c->division_upgrade_templates[m.row][m.index]
                                : &c->brigade_upgrade_templates[m.row - 140][m.index];
        if (entry)
            *entry = m.before;
        // Cleared for each case, so a 1 afterwards comes from this event.
        c->unit_modifiers_loaded = 0;
        EXPECT_EQ(3, send(_CKVEVT_UNIT_MODIFIER_, [&](CKVEvent& e) {
            e.SetF32(14, m.v);
            e.SetI32(18, m.row);
            e.SetU32(22, m.index);
        }));
        EXPECT_EQ(valid ? 1 : 0, c->unit_modifiers_loaded);
        if (entry) {
            EXPECT_EQ(m.after, *entry);
        }
    }

    struct Value {
        uint16_t type;
        float amount;
        int32_t selector;
        float own, enemy;
    };
    // Selector 3 adds to the country's own value, 60 + 30 = 90, and selector 4 adds to the enemy
    // value, which may go negative. Selector 5 changes neither.
    const Value values[] = {
        {_CKVEVT_INTELLIGENCE_, 30.0f, 3, 90.0f, 0.0f},
        {_CKVEVT_INTELLIGENCE_, -100.0f, 4, 60.0f, -100.0f},
        {_CKVEVT_INTELLIGENCE_, 30.0f, 5, 60.0f, 0.0f},
        {_CKVEVT_ARMY_DETECTION_, 30.0f, 3, 90.0f, 0.0f},
        {_CKVEVT_ARMY_DETECTION_, 7.0f, 4, 60.0f, 7.0f},
    };
    for (const Value& v : values) {
        SCOPED_TRACE(v.type * 10 + v.selector);
        const bool intelligence = v.type == _CKVEVT_INTELLIGENCE_;
        // The references pick the pair of fields that belongs to the event type, so one loop can
        // check both.
        float& own = intelligence ? c->intelligence : c->army_detection;
        float& enemy = intelligence ? c->enemy_intelligence : c->enemy_army_detection;
        own = 60.0f;
        enemy = 0.0f;
        EXPECT_EQ(3, send(v.type, [&](CKVEvent& e) {
            e.SetF32(14, v.amount);
            e.SetI32(18, v.selector);
        }));
        EXPECT_FLOAT_EQ(v.own, own);
        EXPECT_FLOAT_EQ(v.enemy, enemy);
    }
}

TEST_F(TechnologiesTest, SabotageWipesTheSameProjectOnEveryMachine)
{
    CCatalogueEvent none(_CKVEVT_RESEARCH_SABOTAGED_, C(kReceiver)->GetId());
    // With no project to hit the handler answers 0, unlike the 3 it gives after a wipe.
    EXPECT_EQ(0, C(kReceiver)->HandleEvent(&none));  // no project: not handled

    auto* second = new CTechApplication();
    second->CRegisteredReceiver::SetId(CObjectId(kKindTechnology, 101));
    second->componentCount = 2;
    // Two machines: the same country with the same two projects, their own generators apart.
    std::vector<int> wiped;
    for (int machine = 0; machine < 2; ++machine) {
        // The generators are seeded differently on purpose. If the choice of project drew on
        // rand(), the two machines could wipe different projects.
        std::srand(machine == 0 ? 1u : 4242u);
        if (machine == 1) {
            CCountry* first = CountryTable[kReceiver];
            // The old country leaves the list before it is deleted, and its slot is emptied before
            // Make builds a new one under the same id.
            CountryList.Remove(first);
            delete first;
            CountryTable[kReceiver] = nullptr;
            Make(kReceiver);
        }
        CCountry* target = C(kReceiver);
        CTechProject* first = AddProject(target, technology, 10);
        CTechProject* next = AddProject(target, second, 40);
        CCatalogueEvent e(_CKVEVT_RESEARCH_SABOTAGED_, target->GetId());
        EXPECT_EQ(3, target->OnResearchSabotaged(&e));
        // A wipe has to clear both components. The projects start at 10 and 11 and at 40 and 41,
        // so a zero can only come from the sabotage.
        const bool firstWiped = first->GetProgress(0) == 0 && first->GetProgress(1) == 0;
        const bool nextWiped = next->GetProgress(0) == 0 && next->GetProgress(1) == 0;
        EXPECT_NE(firstWiped, nextWiped);  // exactly one of them
        wiped.push_back(firstWiped ? 0 : 1);
        // The projects point at the second technology, which this test owns and deletes at the
        // end, so they have to go first.
        while (target->research_projects.head) {
            delete target->research_projects.head->value;
            target->research_projects.RemoveNode(target->research_projects.head);
        }
    }
    EXPECT_EQ(wiped[0], wiped[1]);
    delete second;
}

}  // namespace

namespace {

TEST(TechnologyIntake, ScriptedAndEffectEventsComeFromTheHostTheRestFromTheCountrysPlayer)
{
    // Scripted commands, technology effects and a stolen technology are executed on the host alone.
    for (int type : {342, 343, 344, 365, 366, 372, 373, 382, 383, 392, 415, 416, 426})
        EXPECT_EQ(EventSender::Host, kEventCatalogue[type].sender) << type;
    // The abandon dialog acts for the player's own country.
    EXPECT_EQ(EventSender::Addressee, kEventCatalogue[384].sender);
}

}  // namespace
