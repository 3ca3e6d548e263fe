// Military access, guarantees, puppet ties, cores and claims, and the two-sided relation changes.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "country/CountryFixture.h"
#include "core/ObjectRegistry.h"
#include "country/diplomacy/DiplomaticCosts.h"
#include "database/DomesticPolicy.h"
#include "database/MiscConstants.h"
#include "engine/EventCatalogue.h"
#include "engine/EventTypes.h"
#include "engine/GameTimer.h"
#include "engine/KVEvent.h"
#include "gamescreen/GameMessages.h"
#include "support/PostedMessages.h"
#include "support/ScriptBlock.h"

namespace {

// Builds raw event blocks by byte offset, hands them to a country's HandleEvent and reads back
// relation flags, money, provinces and posted messages; one test calls the two-sided relation
// methods directly. The fixture makes three countries with 1000 money each and a price list in
// which action i costs 10 * i, so a charge shows both who paid and which action was priced.
// Prices, constants, clock, registries and posted messages are process-wide, so SetUp puts them in
// a known state and TearDown restores or empties them. The last test needs no country and only
// looks up the event catalogue.
constexpr uint32_t kEng = 1, kFra = 2, kGer = 3;

// The type is written, low byte first, after the event has been built over the buffer, so the
// event has to read the bytes in place; tests also change fields between two sends of one block.
// The buffer must stay declared before the event, because members are constructed in that order
// and the event takes its address.
struct Block {
    explicit Block(uint16_t type, size_t size = 26) : bytes(size, 0), event(bytes.data(), uint16_t(size))
    {
        bytes[0] = uint8_t(type);
        bytes[1] = uint8_t(type >> 8);
    }
    // Goes through memcpy because offsets such as 14 and 18 are not multiples of four. The offset
    // plus 4 must fit the block: 22 is the last one in the default 26 bytes, 16 in a block of 20.
    // Returning the block lets several fields be written in one chain.
    Block& U32(int offset, uint32_t v)
    {
        std::memcpy(&bytes[size_t(offset)], &v, 4);
        return *this;
    }
    Block& U8(int offset, uint8_t v)
    {
        bytes[size_t(offset)] = v;
        return *this;
    }
    std::vector<uint8_t> bytes;
    CKVEvent event;
};

class AccessAndClaims : public qvtest::CountryFixture {
protected:
    void SetUp() override
    {
        qvtest::CountryFixture::SetUp();
        ResetObjectRegistries(kNullId, 0);
        ASSERT_NO_FATAL_FAILURE(qvtest::StartStoppedClock());
        // Taken before anything below changes a constant, since TearDown copies it back over the
        // global.
        saved = GameConstants;
        DiploCostList.RemoveAll();
        // Action i costs 10 * i for everybody.
        for (int i = 0; i < kDiploActionCount; ++i)
            DiploCostList.AddTail(float(10 * i));
        // This constant scales the price for countries led by the computer. At 1 a computer pays
        // the same 10 * i as a human, so one cost column serves every row whoever leads.
        GameConstants.ai.value[17] = 1.0f;
        qvtest::PostedMessages().clear();
        for (uint32_t id : {kEng, kFra, kGer}) {
            CCountry* c = Make(id);
            for (int row : {25, 26, 27})
                c->policy->effects[row] = 1.0f;
            c->stockpile[kResourceMoney] = 1000.0f;
        }
    }
    // The registries are freed last, after the clock and the countries have been taken down.
    void TearDown() override
    {
        DiploCostList.RemoveAll();
        GameConstants = saved;
        qvtest::PostedMessages().clear();
        qvtest::EndStoppedClock();
        qvtest::CountryFixture::TearDown();
        FreeObjectRegistries();
    }
    static CCountry* C(uint32_t id) { return CountryTable[id]; }
    static float Money(uint32_t id) { return C(id)->stockpile[kResourceMoney]; }
    // The record a keeps about b. The opposite direction is a separate record, so a check has to
    // name the side it means.
    static CRelation* Rel(uint32_t a, uint32_t b) { return C(a)->diplomacy->GetRelation(b); }
    // 0 stands for an empty list, matching the 0 that the tables use for no message.
    static int32_t LastMessage() { return qvtest::PostedMessages().empty() ? 0 : qvtest::PostedMessages().back().number; }

    CGameConstants saved;
};

// Each row sends one event to Germany and checks one access flag, one treasury and the message.
// Accept, decline and revoke concern Germany's record about England, while cancel concerns
// England's record about Germany. The costs point back to the price list: 80 is action 8, 90
// action 9 and 100 action 10.
TEST_F(AccessAndClaims, AccessHandlersSetFlagsChargeThePayerAndTellTheHuman)
{
    struct Case {
        const char* what;
        uint16_t type;
        uint32_t receiver, other;
        int32_t human;          // country led by the local player, 0 for none
        uint8_t startFlag;      // on the record that changes
        uint32_t flagFrom, flagTo;
        uint8_t flagAfter;
        uint32_t payer;
        float cost;
        int32_t message;        // 0: none posted
    };
    // The human column picks the message. An accepted request posts 95 when Germany is the human's
    // country, 97 when all three are computers, and nothing when the human leads England. A
    // decline is told only to a human asker, while cancel and revoke have one number for the
    // human's case and another for computers.
    const Case cases[] = {
        {"accept, asker human", _CKVEVT_EXEC_ACCEPT_MILITARY_ACCESS_, kGer, kEng, kGer, 0, kGer, kEng, 1, kGer, 80, 95},
        {"accept, both computer", _CKVEVT_EXEC_ACCEPT_MILITARY_ACCESS_, kGer, kEng, 0, 0, kGer, kEng, 1, kGer, 80, 97},
        {"accept, grantor human", _CKVEVT_EXEC_ACCEPT_MILITARY_ACCESS_, kGer, kEng, kEng, 0, kGer, kEng, 1, kGer, 80, 0},
        {"decline costs as much", _CKVEVT_EXEC_DECLINE_MILITARY_ACCESS_, kGer, kEng, kGer, 0, kGer, kEng, 0, kGer, 80, 96},
        {"decline, computer asker", _CKVEVT_EXEC_DECLINE_MILITARY_ACCESS_, kGer, kEng, 0, 0, kGer, kEng, 0, kGer, 80, 0},
        {"cancel in the human's land", _CKVEVT_EXEC_CANCEL_MILITARY_ACCESS_, kGer, kEng, kGer, 1, kEng, kGer, 0, kEng, 90, 98},
        {"cancel between computers", _CKVEVT_EXEC_CANCEL_MILITARY_ACCESS_, kGer, kEng, 0, 1, kEng, kGer, 0, kEng, 90, 99},
        {"revoke the human's access", _CKVEVT_EXEC_REVOKE_MILITARY_ACCESS_, kGer, kEng, kGer, 1, kGer, kEng, 0, kEng, 100, 100},
        {"revoke between computers", _CKVEVT_EXEC_REVOKE_MILITARY_ACCESS_, kGer, kEng, 0, 1, kGer, kEng, 0, kEng, 100, 101},
        {"access by script is free", _CKVEVT_ACCESS_, kGer, kEng, 0, 0, kEng, kGer, 1, kEng, 0, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        ResetCountryControllerKinds();
        // With human at 0 no id matches, so all three countries become computers.
        for (uint32_t id : {kEng, kFra, kGer})
            CountryControllerKind[id] = int32_t(id) == k.human ? kControllerLocalHuman : kControllerComputer;
        // Refilled for each row, so the expected money is 1000 less this row's cost and not the
        // sum of all charges so far.
        for (uint32_t id : {kEng, kGer})
            C(id)->stockpile[kResourceMoney] = 1000.0f;
        Rel(k.flagFrom, k.flagTo)->military_access = k.startFlag;
        qvtest::PostedMessages().clear();
        // The script event carries only the other country, at 14, and takes the country handling
        // it as the first party. The executed ones name both, the receiver at 14 and the other at
        // 18.
        Block b(k.type);
        if (k.type == _CKVEVT_ACCESS_)
            b.U32(14, k.other);
        else
            b.U32(14, k.receiver).U32(18, k.other);
        EXPECT_EQ(3, C(k.receiver)->HandleEvent(&b.event));
        EXPECT_EQ(k.flagAfter, Rel(k.flagFrom, k.flagTo)->military_access);
        EXPECT_FLOAT_EQ(1000.0f - k.cost, Money(k.payer));
        EXPECT_EQ(k.message, LastMessage());
        EXPECT_EQ(k.message ? 1u : 0u, qvtest::PostedMessages().size());
        // Rows alternate between the two directions, and a row sets only its own record at the
        // start. Clearing it here leaves no access behind on the opposite one.
        Rel(k.flagFrom, k.flagTo)->military_access = 0;
    }
}

// The grant is sent to the protected country and names it at 14 and the guarantor at 18, while the
// break is sent to the guarantor with the protected country at 14. Both act on England's record
// about France, and England pays 140 for the grant, the price of action 14.
TEST_F(AccessAndClaims, GuaranteesLapseWhenBrokenAndPuppetTiesEndFromEitherSide)
{
    // A guarantee is judged by its age against the game's date, so the clock needs a real date
    // before one is given.
    GameTimer->date = CGameDate(0, 5, 3, 1938);
    Block give(_CKVEVT_EXEC_GUARANTEE_);
    give.U32(14, kFra).U32(18, kEng);
    EXPECT_EQ(3, C(kFra)->HandleEvent(&give.event));
    EXPECT_TRUE(Rel(kEng, kFra)->IsGuaranteed());
    EXPECT_FLOAT_EQ(1000.0f - 140.0f, Money(kEng));
    EXPECT_EQ(93, LastMessage());

    Block brk(_CKVEVT_BREAK_GUARANTEE_, 20);
    brk.U32(14, kFra);
    EXPECT_EQ(3, C(kEng)->HandleEvent(&brk.event));
    EXPECT_FALSE(Rel(kEng, kFra)->IsGuaranteed());
    EXPECT_EQ(94, LastMessage());
    EXPECT_FLOAT_EQ(1000.0f - 140.0f, Money(kEng));  // breaking is free
    // The same block is sent again: a broken guarantee can be given anew and is charged a second
    // time.
    EXPECT_EQ(3, C(kFra)->HandleEvent(&give.event));
    EXPECT_TRUE(Rel(kEng, kFra)->IsGuaranteed());

    // Ids that name no country change nothing.
    for (uint32_t bad : {0u, 400u, 77u}) {
        give.U32(18, bad);
        EXPECT_EQ(3, C(kFra)->HandleEvent(&give.event));
        brk.U32(14, bad);
        EXPECT_EQ(3, C(kEng)->HandleEvent(&brk.event));
    }
    // The handlers return 3 for the bad ids too, so the money is the proof: two valid grants at
    // 140 make 280, and the three bad ones added nothing.
    EXPECT_FLOAT_EQ(1000.0f - 280.0f, Money(kEng));

    CCountry* fra = C(kFra);
    fra->diplomacy->puppet_master = kGer;
    fra->SetMilitaryControl(kGer, 1);
    fra->SetMilitaryControl(kEng, 1);
    fra->SetMilitaryControl(900, 1);  // outside the table: ignored
    // Sent to the master with the puppet at 14. It ends the tie and takes back the master's own
    // control mark only; England's mark stays.
    Block mastery(_CKVEVT_END_MASTERY_, 20);
    mastery.U32(14, kFra);
    EXPECT_EQ(3, C(kGer)->HandleEvent(&mastery.event));
    EXPECT_EQ(0u, fra->diplomacy->puppet_master);
    EXPECT_EQ(0, fra->military_control[kGer]);
    EXPECT_EQ(1, fra->military_control[kEng]);
    // Sent to the puppet itself, with no field beyond the type. This way out clears all control
    // marks, including England's, which the first ending left. The master has to be set again
    // because that ending had reset it to 0.
    Block puppet(_CKVEVT_END_PUPPET_, 20);
    fra->diplomacy->puppet_master = kGer;
    EXPECT_EQ(3, fra->HandleEvent(&puppet.event));
    EXPECT_EQ(0u, fra->diplomacy->puppet_master);
    for (uint8_t mark : fra->military_control)
        EXPECT_EQ(0, mark);
}

// Germany claims provinces under different owners. Belligerence moves by diplomacy constant 9 on a
// claim and by 10 on dropping one, and only when the claim is not quiet, the list really changes,
// and the province is no core and belongs to another country that is not at war with Germany.
TEST_F(AccessAndClaims, CoresAndClaimsMoveBelligerenceOnlyAgainstAPeacefulOwner)
{
    MakeProvinces(8);
    CCountry* ger = C(kGer);
    CCountry* eng = C(kEng);
    ProvinceArray[2].owner = eng;
    ProvinceArray[3].owner = ger;
    ger->owned_provinces.AddTail(3);
    ProvinceArray[5].owner = C(kFra);
    Rel(kFra, kGer)->at_war = 1;  // only the owner's side is read

    Block core(_CKVEVT_ADD_CORE_, 20);
    // Sent twice, yet the list holds one entry, so a repeated core is not stored again.
    core.U32(14, 4);
    ger->HandleEvent(&core.event);
    ger->HandleEvent(&core.event);
    EXPECT_EQ(1, ger->core_provinces.GetCount());
    core.U32(14, 9000);  // off the map
    ger->HandleEvent(&core.event);
    EXPECT_EQ(1, ger->core_provinces.GetCount());

    struct Case {
        const char* what;
        uint16_t type;
        uint32_t province;
        uint8_t quiet;
        float diplo9, diplo10, start, after;
    };
    // The rows share one claim list, so their order matters. Dropping the quiet claim frees
    // province 2 for the row that raises, the repeat then finds it claimed, and the next drop
    // takes it out, leaving the following drop nothing to do. There, a start of 1 with a change of
    // -3 would give -2 and is cut to 0.
    const Case cases[] = {
        {"quiet claim", _CKVEVT_ADD_CLAIM_, 2, 1, 2, 0, 0, 0},
        {"claim on an own province", _CKVEVT_ADD_CLAIM_, 3, 0, 2, 0, 0, 0},
        {"claim on an ownerless one", _CKVEVT_ADD_CLAIM_, 6, 0, 2, 0, 0, 0},
        {"claim on a core", _CKVEVT_ADD_CLAIM_, 4, 0, 2, 0, 0, 0},
        {"claim against an owner at war", _CKVEVT_ADD_CLAIM_, 5, 0, 2, 0, 0, 0},
        {"drop the quiet claim", _CKVEVT_REMOVE_CLAIM_, 2, 1, 0, -3, 0, 0},
        {"claim raises", _CKVEVT_ADD_CLAIM_, 2, 0, 2, 0, 0, 2},
        {"claiming again changes nothing", _CKVEVT_ADD_CLAIM_, 2, 0, 2, 0, 0, 0},
        {"dropping it lowers, not below 0", _CKVEVT_REMOVE_CLAIM_, 2, 0, 0, -3, 1, 0},
        {"dropping an unclaimed one", _CKVEVT_REMOVE_CLAIM_, 2, 0, 0, -3, 5, 5},
        {"a negative claim change stays at 0", _CKVEVT_ADD_CLAIM_, 2, 0, -2, 0, 0, 0},
        {"off the map", _CKVEVT_ADD_CLAIM_, 9000, 0, 2, 0, 0, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        GameConstants.diplomacy.value[9] = k.diplo9;
        GameConstants.diplomacy.value[10] = k.diplo10;
        ger->belligerence = k.start;
        Block claim(k.type, 20);
        // The quiet flag is the single byte right after the four of the province id.
        claim.U32(14, k.province).U8(18, k.quiet);
        EXPECT_EQ(3, ger->HandleEvent(&claim.event));
        EXPECT_FLOAT_EQ(k.after, ger->belligerence);
    }
    // Still claimed because the row with the negative change added it again after the last drop.
    EXPECT_TRUE(ger->claimed_provinces.Contains(2));
    EXPECT_FALSE(ger->claimed_provinces.Contains(9000));

    // The amount at 18 is a signed number carried in an unsigned field, and it is added to the
    // province's points.
    Block keys(_CKVEVT_PROVINCE_KEYPOINTS_, 22);
    keys.U32(14, 5).U32(18, uint32_t(-4));
    ger->HandleEvent(&keys.event);
    EXPECT_EQ(-4, ProvinceArray[5].victory_points);
    // A peer's amounts saturate instead of overflowing.
    for (uint32_t add : {0x7FFFFFFFu, 0x7FFFFFFFu}) {
        keys.U32(18, add);
        ger->HandleEvent(&keys.event);
    }
    EXPECT_EQ(INT32_MAX, ProvinceArray[5].victory_points);
}

// 180 plus 50 is cut to 200, and England's record, never prepared, ends at 200 as well. The
// caller's result is therefore carried over to the other side; adding 50 to each record would have
// left England at 50.
TEST_F(AccessAndClaims, RelationChangesReachBothSidesClamped)
{
    Rel(kGer, kEng)->value = 180.0f;
    C(kGer)->AddRelationValue(kEng, 50.0f);
    EXPECT_EQ(200.0f, Rel(kGer, kEng)->GetValue());
    EXPECT_EQ(200.0f, Rel(kEng, kGer)->GetValue());
    C(kGer)->AddFrustration(kFra, -250.0f);
    EXPECT_EQ(-200.0f, Rel(kGer, kFra)->GetFrustration());
    EXPECT_EQ(-200.0f, Rel(kFra, kGer)->GetFrustration());
    C(kGer)->AddRelationValue(77, 10.0f);  // absent other: this side only
    EXPECT_EQ(10.0f, Rel(kGer, 77)->GetValue());
    // An id beyond the country table has no record to look at, so the call only has to return.
    C(kGer)->AddRelationValue(900, 10.0f);
}

// The lists hold raw type numbers that index the catalogue directly, so renumbering an event type
// means changing them here too. The type is streamed into the message because a failure inside the
// loop would not tell which one it was.
TEST(AccessAndClaimsIntake, TheseExecutionsComeFromTheHostOnly)
{
    for (int type : {226, 227, 259, 260, 261, 262, 263, 270, 283, 284, 355, 358, 396, 397})
        EXPECT_EQ(EventSender::Host, kEventCatalogue[type].sender) << type;
    // A player claims for the own country from the map's menu: the claim rows are the addressee's.
    for (int type : {285, 286})
        EXPECT_EQ(EventSender::Addressee, kEventCatalogue[type].sender) << type;
}

}  // namespace
