/*
 * Drives a country's event dispatch with hand-built events and checks who received them, in what
 * order, and what came back. Recording overrides of a country, its diplomacy object and its units
 * append short labels to the shared Heard list, so one vector comparison proves both the
 * recipients and the sequence. The tests cover the lookup table itself, then events passed on to
 * units and diplomacy, events a handler consumes, and payload fields read at fixed byte offsets.
 * Heard and several game globals outlive a test, so the fixture clears or restores them around
 * each one.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "CountryFixture.h"
#include "database/FlagSet.h"
#include "country/CountryDispatch.h"
#include "country/diplomacy/Diplomacy.h"
#include "engine/EventClasses.h"
#include "engine/EventTypes.h"
#include "graphics/MusicPlayer.h"
#include "units/Unit.h"

namespace {

using qvtest::CAnsweringUnit;
using qvtest::Heard;

// Inherits the base constructors because Enlist builds the object from the country id alone. It
// replaces the base handling completely, so an event that gets here leaves a label and no other
// effect.
struct CRecordingDiplomacy : CDiplomacy {
    using CDiplomacy::CDiplomacy;
    int32_t HandleEvent(CKVEvent* event) override
    {
        Heard.push_back("diplomacy " + std::to_string(event->GetType()));
        return 0;
    }
};

// The overrides answer with different values on purpose: 7 and 3 show whether dispatch returns a
// handler's result or replaces it, while 0 comes from the trade handlers.
struct CRecordingCountry : CCountry {
    using CCountry::CCountry;
    int32_t OnTimerDay(CKVEvent* event) override
    {
        Heard.push_back("day " + std::to_string(GetIndex()));
        // Still runs the real daily handler, so the broadcast test exercises it on a country built
        // by the fixture.
        return CCountry::OnTimerDay(event);
    }
    int32_t OnSpyEvent457(CKVEvent*) override
    {
        Heard.push_back("457");
        // Non-zero so that the 0 expected from HandleEvent can't come from this handler.
        return 3;
    }
    int32_t OnCombatEventChance(CKVEvent* event) override
    {
        Heard.push_back("chance " + std::to_string(event->GetType()));
        return 7;  // handed back as it is
    }
    int32_t OnSetStockpile(int32_t good, uint8_t on) override { return Record("stockpile", good, on); }
    int32_t OnSetExport(int32_t good, uint8_t on) override { return Record("export", good, on); }
    int32_t OnSetImport(int32_t good, uint8_t on) override { return Record("import", good, on); }
    int32_t OnAutoTradeReset() override
    {
        Heard.push_back("reset");
        return 0;
    }
    // The flag is a uint8_t, which std::to_string promotes to int, so a set flag is noted as the
    // digit 1: good 2 switched on for stock gives "stockpile 2 1".
    int32_t Record(const char* what, int32_t good, uint8_t on)
    {
        Heard.push_back(std::string(what) + " " + std::to_string(good) + " " + std::to_string(on));
        return 0;
    }
};

class CountryDispatch : public qvtest::CountryFixture {
protected:
    void SetUp() override
    {
        CountryFixture::SetUp();
        // Heard is one list for the whole process, so labels left by an earlier test would
        // otherwise lead the next comparison.
        Heard.clear();
    }
    void TearDown() override
    {
        // The song test points this global at a player on its own stack, which is already gone
        // when TearDown runs. The pointer is dropped before the countries are deleted.
        MusicPlayer = nullptr;
        // Also runs after tests that created no global flags or have already destroyed them.
        GlobalData.DestroyGlobalFlags();
        CountryFixture::TearDown();
    }

    /** In the table and the country list, with a recording diplomacy object. */
    CRecordingCountry* Add(uint32_t id)
    {
        return Enlist<CRecordingDiplomacy>(id, new CRecordingCountry(id));
    }
    /** Units answering 0, 3 and 0. */
    void AddUnits(CCountry* country)
    {
        // The 3 in the middle makes the walk's stopping rule visible: unit 1 answers 0 and the
        // walk goes on, unit 2 answers 3 and it ends. Diplomacy is still handed the event
        // afterwards.
        country->units.AddTail(new CAnsweringUnit(country, "unit 1", 0));
        country->units.AddTail(new CAnsweringUnit(country, "unit 2", 3));
        country->units.AddTail(new CAnsweringUnit(country, "unit 3", 0));
    }
    // The block is addressed to country 5, but most tests call HandleEvent directly, so the
    // receiver is whichever country they call. The default 96 bytes hold the payloads used here;
    // the furthest field, the flag events' country id, takes bytes 80 to 83.
    static std::unique_ptr<CKVEvent> Event(uint16_t type, uint16_t size = 96)
    {
        return std::make_unique<CKVEventBlock>(size, type, CObjectId(kKindCountry, 5));
    }
    // The trace expected from a country with AddUnits units when an event is passed on.
    static std::vector<std::string> Handed(uint16_t type)
    {
        return {"unit 1", "unit 2", "diplomacy " + std::to_string(type)};
    }
};

TEST_F(CountryDispatch, TableCountsAndSamples)
{
    // The counts per kind below add up to this: 246 + 6 + 3 * 12 + 1 = 289. A new table entry must
    // change both the total and its kind's count.
    EXPECT_EQ(kCountryDispatchTableSize, 289);
    int32_t kinds[6] = {};
    for (int32_t i = 0; i < kCountryDispatchTableSize; ++i) {
        const CCountryDispatchEntry& e = kCountryDispatchTable[i];
        ++kinds[e.kind];
        // Compares addresses, so the lookup must return the table's own entry and not merely an
        // equal one.
        EXPECT_EQ(FindCountryDispatchEntry(e.type), &e);
        // A handler pointer is present exactly for the plain event kind; the other kinds carry
        // null and are routed by their kind.
        EXPECT_EQ(e.kind == kCountryDispatchEvent, e.handler != nullptr) << e.type;
        if (i > 0) {
            // Strictly ascending, which also rules out two entries for one type.
            EXPECT_LT(kCountryDispatchTable[i - 1].type, e.type);
        }
    }
    EXPECT_EQ(kinds[kCountryDispatchEvent], 246);
    EXPECT_EQ(kinds[kCountryDispatchSpecial], 6);
    EXPECT_EQ(kinds[kCountryDispatchStockpile], 12);
    EXPECT_EQ(kinds[kCountryDispatchExport], 12);
    EXPECT_EQ(kinds[kCountryDispatchImport], 12);
    EXPECT_EQ(kinds[kCountryDispatchAutoTradeReset], 1);

    // Types without an entry, among them both ends of the 16-bit range, must give null. Four of
    // them, 22, 76, 513 and 519, are sent through HandleEvent in a later test.
    for (uint32_t type : {0u, 22u, 28u, 75u, 76u, 401u, 513u, 519u, 65535u})
        EXPECT_EQ(FindCountryDispatchEntry(type), nullptr) << type;
    // These six are the whole special kind counted above. The result is dereferenced at once, so a
    // missing entry would crash here instead of failing neatly.
    for (uint32_t type : {59u, 278u, 311u, 398u, 399u, 515u})
        EXPECT_EQ(FindCountryDispatchEntry(type)->kind, kCountryDispatchSpecial) << type;
    struct Sample {
        uint32_t type;
        int32_t (CCountry::*handler)(CKVEvent*);
    };
    // Some handlers serve several types, so the table can't be read backwards from handler to
    // type: 114 and 120 share one, as do 362 and 422.
    const Sample samples[] = {
        {23, &CCountry::OnTimerHour},       {77, &CCountry::OnGameStarted},
        {114, &CCountry::OnCombatEventChance}, {120, &CCountry::OnCombatEventChance},
        {171, &CCountry::OnSetGodMode},     {216, &CCountry::OnSetAlliancePicture},
        {356, &CCountry::OnChangeResourceStock}, {362, &CCountry::OnModifierEvent},
        {383, &CCountry::OnDropTech},       {418, &CCountry::OnSetProductionFlag},
        {422, &CCountry::OnModifierEvent},  {456, &CCountry::OnSpyEvent456},
        {503, &CCountry::OnAutoSpyRemoveCountry}, {518, &CCountry::OnDigInDailyIncrease},
    };
    for (const Sample& s : samples)
        EXPECT_TRUE(FindCountryDispatchEntry(s.type)->handler == s.handler) << s.type;
}

TEST_F(CountryDispatch, BroadcastDayReachesEveryCountry)
{
    // The units and diplomacy objects are there to stay silent: the expected list holds day labels
    // alone, so a handled day event goes no further than the country.
    for (uint32_t id : {2u, 5u, 9u})
        AddUnits(Add(id));
    auto day = Event(_CKVEVT_TIMER_DAY_);
    EXPECT_EQ(CountryList.BroadcastEvent(day.get()), 0);
    // The list is walked from its tail: countries in the order of their creation.
    EXPECT_EQ(Heard, (std::vector<std::string>{"day 2", "day 5", "day 9"}));
}

TEST_F(CountryDispatch, UnhandledTypesGoToUnitsThenDiplomacy)
{
    CRecordingCountry* c = Add(5);
    AddUnits(c);
    for (uint16_t type : {22, 76, 513, 519}) {
        Heard.clear();
        auto event = Event(type);
        // Unit 2 answered 3, yet the country answers 0: a unit's answer ends the walk but isn't
        // passed back to the caller.
        EXPECT_EQ(c->HandleEvent(event.get()), 0) << type;
        EXPECT_EQ(Heard, Handed(type)) << type;  // the third unit never sees it
    }
    Heard.clear();
    // The exception among types without a handler: this one is dropped before units or diplomacy
    // hear of it.
    auto refresh = Event(_CKVEVT_REFRESHWINDOWS_);
    EXPECT_EQ(c->HandleEvent(refresh.get()), 0);
    EXPECT_TRUE(Heard.empty());

    // A handled type goes nowhere else, and its result comes back unchanged.
    Heard.clear();
    auto chance = Event(117);
    EXPECT_EQ(c->HandleEvent(chance.get()), 7);
    EXPECT_EQ(Heard, (std::vector<std::string>{"chance 117"}));
    EXPECT_EQ(c->HandleEvent(nullptr), 0);

    // Two handlers only consume their events.
    Heard.clear();
    // The 3 comes from the real handlers, as the recording country doesn't override these. Units
    // and diplomacy hear nothing.
    for (uint16_t type : {_CKVEVT_CHECK_ECO_DATA_, _CKVEVT_CREATE_LEADER_}) {
        auto event = Event(type);
        EXPECT_EQ(c->HandleEvent(event.get()), 3) << type;
    }
    EXPECT_TRUE(Heard.empty());
}

TEST_F(CountryDispatch, SpyEvent457IsHandedOnAndAnswersZero)
{
    CRecordingCountry* c = Add(5);
    AddUnits(c);
    auto event = Event(457);
    EXPECT_EQ(c->HandleEvent(event.get()), 0);
    std::vector<std::string> expected = Handed(457);
    // The country's own handler comes first, then the usual round: "457", "unit 1", "unit 2",
    // "diplomacy 457". The handler's 3 neither stops that round nor becomes the result.
    expected.insert(expected.begin(), "457");
    EXPECT_EQ(Heard, expected);
}

TEST_F(CountryDispatch, TradeFamiliesGetGoodAndFlag)
{
    CRecordingCountry* c = Add(5);
    AddUnits(c);
    struct Case {
        uint16_t type;
        const char* heard;
    };
    // The event type alone encodes both arguments. Goods run oil 0, energy 1, metal 2, rare
    // materials 3, money 4, supplies 5, and a SET type gives flag 1, a CLEAR type 0. Clearing the
    // money stockpile therefore arrives as good 4, flag 0.
    const Case cases[] = {
        {_CKVEVT_SET_STOCKPILE_OIL_, "stockpile 0 1"},     {_CKVEVT_SET_STOCKPILE_METAL_, "stockpile 2 1"},
        {_CKVEVT_CLEAR_STOCKPILE_MONEY_, "stockpile 4 0"}, {_CKVEVT_SET_EXPORT_ENERGY_, "export 1 1"},
        {_CKVEVT_CLEAR_EXPORT_RARE_MATERIALS_, "export 3 0"}, {_CKVEVT_SET_IMPORT_SUPPLIES_, "import 5 1"},
        {_CKVEVT_CLEAR_IMPORT_SUPPLIES_, "import 5 0"},    {_CKVEVT_AUTO_TRADE_RESET_, "reset"},
    };
    for (const Case& k : cases) {
        Heard.clear();
        auto event = Event(k.type);
        EXPECT_EQ(c->HandleEvent(event.get()), 0);
        EXPECT_EQ(Heard, std::vector<std::string>{k.heard}) << k.type;
    }
}

TEST_F(CountryDispatch, OffMapProductionByKind)
{
    CRecordingCountry* c = Add(5);
    AddUnits(c);
    // Both tables are indexed by the production kind and complement each other: for kinds 1 to 10
    // exactly one holds a member pointer. Kind 5 credits offmap_ic, kind 7 free_resources.energy.
    float CCountry::*const plain[] = {nullptr, &CCountry::daily_transports_increment, &CCountry::daily_escorts_increment,
                                      nullptr, nullptr, &CCountry::offmap_ic, &CCountry::daily_manpower_increment};
    float CTradeOffer::*const stock[] = {nullptr, nullptr, nullptr, &CTradeOffer::supplies, &CTradeOffer::oil, nullptr,
                                         nullptr, &CTradeOffer::energy, &CTradeOffer::money, &CTradeOffer::metal,
                                         &CTradeOffer::rare_materials};
    // Adds up the ten fields a kind can credit, so an amount that also lands in a wrong field
    // shows up in the total.
    auto sum = [&] {
        return c->daily_transports_increment + c->daily_escorts_increment + c->offmap_ic +
               c->daily_manpower_increment + c->free_resources.supplies + c->free_resources.oil +
               c->free_resources.energy + c->free_resources.money + c->free_resources.metal +
               c->free_resources.rare_materials;
    };
    // Kinds 0 and 11 lie just outside the valid range and must change nothing, though the event is
    // still answered with 3. The amount 2.5 and its small multiples are exact in binary, which
    // permits equality checks on floats.
    for (uint32_t kind = 0; kind <= 11; ++kind) {
        auto event = Event(_CKVEVT_CHANGE_OFFMAP_PRODUCTION_);
        event->SetU32(14, kind);
        event->SetF32(18, 2.5f);
        const float before = sum();
        EXPECT_EQ(c->HandleEvent(event.get()), 3) << kind;
        if (kind == 0 || kind == 11) {
            EXPECT_EQ(sum(), before) << kind;
            continue;
        }
        EXPECT_EQ(sum(), before + 2.5f) << kind;
        // The bound must be tested first, since plain has just seven entries while kind goes on to
        // 10.
        if (kind < 7 && plain[kind]) {
            EXPECT_EQ(c->*plain[kind], 2.5f) << kind;
        } else {
            EXPECT_EQ(c->free_resources.*stock[kind], 2.5f) << kind;
        }
    }
    EXPECT_TRUE(Heard.empty());
}

TEST_F(CountryDispatch, VictoryPointsByCategory)
{
    CRecordingCountry* c = Add(5);
    auto event = Event(_CKVEVT_ADD_VP_);
    event->SetF32(14, 4.0f);
    // The amount stays at offset 14 while the category at 18 is rewritten for each send. Every
    // accepted event adds to its category and to the total, so two of 4.0 leave 4.0 in each
    // category and 8.0 overall.
    event->SetU32(18, BVPBATTLE);
    EXPECT_EQ(c->HandleEvent(event.get()), 3);
    EXPECT_EQ(c->base_vp.values[BVPBATTLE], 4.0f);
    EXPECT_EQ(c->victory_points, 4.0f);
    event->SetU32(18, BVPEVENTS);
    EXPECT_EQ(c->HandleEvent(event.get()), 3);
    EXPECT_EQ(c->base_vp.values[BVPEVENTS], 4.0f);
    EXPECT_EQ(c->victory_points, 8.0f);
    // A peer's category outside 0 to 5 changes nothing.
    for (uint32_t bad : {6u, 0xFFFFFFFFu}) {
        event->SetU32(18, bad);
        EXPECT_EQ(c->HandleEvent(event.get()), 3);
        EXPECT_EQ(c->victory_points, 8.0f);
    }
    EXPECT_TRUE(Heard.empty());
}

TEST_F(CountryDispatch, FlagsGlobalOrOfTheNamedCountry)
{
    GlobalData.CreateGlobalFlags();
    CRecordingCountry* receiver = Add(5);
    AddUnits(receiver);
    CRecordingCountry* named = Add(7);
    // The payload is a 64-byte name at 14, a 16-bit value at 78 and the country id at 80. The cast
    // keeps the bits, so -5 travels as 65531 and is read back as -5. Each send also checks that
    // the event is still handed on and answered with 0.
    auto flag = [&](uint16_t type, const char* name, int16_t value, uint32_t country) {
        auto event = Event(type);
        event->SetText(14, 64, name);
        event->SetU16(78, static_cast<uint16_t>(value));
        event->SetU32(80, country);
        Heard.clear();
        EXPECT_EQ(receiver->HandleEvent(event.get()), 0);
        EXPECT_EQ(Heard, Handed(type));
    };
    // With 344 in the country field the flag goes to the global set, not to the country that
    // received the event.
    flag(_CKVEVT_SET_FLAG_, "war_started", 3, 344);
    EXPECT_EQ(GlobalData.globalFlags->GetValue("war_started"), 3);
    EXPECT_FALSE(receiver->ai_prefs.flags.Exists("war_started"));
    flag(_CKVEVT_INC_FLAG_, "war_started", -5, 344);
    EXPECT_EQ(GlobalData.globalFlags->GetValue("war_started"), -2);
    flag(_CKVEVT_INC_FLAG_, "new_one", 4, 344);  // created with the value
    EXPECT_EQ(GlobalData.globalFlags->GetValue("new_one"), 4);

    flag(_CKVEVT_SET_FLAG_, "ally", 32767, 7);
    EXPECT_EQ(named->ai_prefs.flags.GetValue("ally"), 32767);
    flag(_CKVEVT_INC_FLAG_, "ally", 1, 7);  // 16 bits, no clamp
    EXPECT_EQ(named->ai_prefs.flags.GetValue("ally"), -32768);
    EXPECT_FALSE(receiver->ai_prefs.flags.Exists("ally"));
    EXPECT_FALSE(GlobalData.globalFlags->Exists("ally"));

    // An id without a country drops the change; it falls back neither to the global set nor to the
    // receiver.
    flag(_CKVEVT_SET_FLAG_, "nobody", 1, 9);  // no country 9
    flag(_CKVEVT_SET_FLAG_, "nobody", 1, 100000);
    EXPECT_FALSE(GlobalData.globalFlags->Exists("nobody"));
    EXPECT_FALSE(receiver->ai_prefs.flags.Exists("nobody"));
    EXPECT_FALSE(named->ai_prefs.flags.Exists("nobody"));

    // A name that fills its 64 bytes is cut to 63.
    auto event = Event(_CKVEVT_SET_FLAG_);
    std::memset(event->data + 14, 'x', 64);
    event->SetU16(78, 1);
    event->SetU32(80, 344);
    receiver->HandleEvent(event.get());
    EXPECT_EQ(GlobalData.globalFlags->GetValue(std::string(63, 'x').c_str()), 1);

    // No global flags between games: nothing happens.
    GlobalData.DestroyGlobalFlags();
    // The checks inside the lambda still apply: without a global set the event is nonetheless
    // passed on and answered with 0.
    flag(_CKVEVT_SET_FLAG_, "war_started", 3, 344);
}

TEST_F(CountryDispatch, ChangeSongsOnlyForTheLocalHuman)
{
    // Each list names one song; the songs are not sound, so none plays, but each is chosen.
    qvtest::WriteFile("music/war.m3u", "one\r\n");
    // A four-letter name without extension, so that it can exactly fill the short block used
    // further down.
    qvtest::WriteFile("music/abcd", "two\r\n");
    qvtest::WriteFile("music/one.mp3", "x");
    qvtest::WriteFile("music/two.mp3", "x");
    // A valid song list outside the music folder. Were it accepted, the song would switch back to
    // one.mp3, so the last checks would notice.
    qvtest::WriteFile("config.kv.txt", "one\r\n");
    CMusicPlayer player;
    MusicPlayer = &player;
    CountryControllerKind[5] = kControllerLocalHuman;
    CRecordingCountry* human = Add(5);
    AddUnits(human);
    CRecordingCountry* computer = Add(7);
    // 400 bytes leave 380 from the name's offset 20 to the end, which the later memset fills
    // completely.
    auto event = Event(_CKVEVT_CHANGE_SONGS_, 400);
    event->SetText(20, 256, "war.m3u");
    EXPECT_EQ(computer->HandleEvent(event.get()), 0);
    EXPECT_TRUE(player.playlists[CMusicPlayer::kEvent].IsEmpty());
    EXPECT_TRUE(player.current_song.empty());
    // Country 7 has no units, so its diplomacy object is the sole listener.
    EXPECT_EQ(Heard, (std::vector<std::string>{"diplomacy 59"}));

    Heard.clear();
    EXPECT_EQ(human->HandleEvent(event.get()), 0);
    EXPECT_EQ(player.current_song, "music\\one.mp3");
    EXPECT_EQ(player.playlists[CMusicPlayer::kEvent].GetCount(), 1);
    EXPECT_EQ(Heard, Handed(59));

    // No terminator in the payload: the name stops at 255 characters, too long for a data file's
    // path, so the event's list is empty and the song goes on.
    std::memset(event->data + 20, 'a', 380);
    human->HandleEvent(event.get());
    EXPECT_TRUE(player.playlists[CMusicPlayer::kEvent].IsEmpty());
    EXPECT_EQ(player.current_song, "music\\one.mp3");
    // A short block is cut at its end.
    auto small = Event(_CKVEVT_CHANGE_SONGS_, 24);
    std::memcpy(small->data + 20, "abcd", 4);
    human->HandleEvent(small.get());
    EXPECT_EQ(player.current_song, "music\\two.mp3");
    // A name that leaves the music folder changes nothing.
    event->SetText(20, 256, "..\\config.kv.txt");
    human->HandleEvent(event.get());
    EXPECT_EQ(player.current_song, "music\\two.mp3");
    // The rejected name leaves the list from "abcd" in place, unlike the overlong name above,
    // which emptied it.
    EXPECT_EQ(player.playlists[CMusicPlayer::kEvent].GetCount(), 1);
}

TEST_F(CountryDispatch, AIFileSwitchOfTheNamedCountry)
{
    CRecordingCountry* receiver = Add(5);
    AddUnits(receiver);
    CRecordingCountry* named = Add(7);
    // Copied into a std::string so that the later comparison is by content against the name held
    // before the events.
    const std::string before = receiver->ai_file;
    // The country id follows the 64-byte name directly at 78; flag events have their value there
    // and the id at 80.
    auto send = [&](const char* file, uint32_t country) {
        auto event = Event(_CKVEVT_AI_FILE_SWITCH_);
        event->SetText(14, 64, file);
        event->SetU32(78, country);
        Heard.clear();
        EXPECT_EQ(receiver->HandleEvent(event.get()), 0);
        EXPECT_EQ(Heard, Handed(_CKVEVT_AI_FILE_SWITCH_));
    };
    send("ITA_1940.ai", 7);
    EXPECT_STREQ(named->ai_file, "ITA_1940.ai");
    EXPECT_EQ(receiver->ai_file, before);
    send("ITA_1941.ai", 9);  // no such country
    EXPECT_STREQ(named->ai_file, "ITA_1940.ai");
    // A peer's name must stay a file of the ai folder.
    send("..\\..\\config.kv", 7);
    send("c:/x.ai", 7);
    EXPECT_STREQ(named->ai_file, "ITA_1940.ai");
}

}  // namespace
