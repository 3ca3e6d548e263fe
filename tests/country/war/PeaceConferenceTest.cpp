// The peace conference's sides, new owners and the provinces still open to a demand.
#include <gtest/gtest.h>

#include "country/CountryFixture.h"
#include "core/ObjectRegistry.h"
#include "country/diplomacy/Alliance.h"
#include "country/war/Peace.h"
#include "country/war/PeaceConference.h"
#include "country/war/War.h"

namespace {

constexpr uint32_t kEng = 1, kFra = 2, kGer = 3, kIta = 6;

class PeaceConference : public qvtest::CountryFixture {
protected:
    void SetUp() override
    {
        qvtest::CountryFixture::SetUp();
        ResetObjectRegistries(kNullId, 0);
        for (uint32_t id : {kEng, kFra, kGer, kIta})
            Make(id);
        MakeProvinces(8);
        // France owns 1 to 5 and has its capital at 1; Germany holds 4, Italy 5.
        for (int32_t id = 1; id <= 5; ++id) {
            ProvinceArray[id].owner = ProvinceArray[id].controller = CountryTable[kFra];
            CountryTable[kFra]->owned_provinces.AddTail(uint32_t(id));
        }
        CountryTable[kFra]->capital = 1;
        ProvinceArray[4].controller = CountryTable[kGer];
        ProvinceArray[5].controller = CountryTable[kIta];
        war = new CWar();
        war->AssignNewId();
        war->CreateSides();
        for (uint32_t a : {kGer, kIta})
            war->attackers->members.AddTail(a);
        for (uint32_t d : {kFra, kEng})
            war->defenders->members.AddTail(d);
    }
    void TearDown() override
    {
        GlobalData.peaceOffers.DeleteAll();
        delete war;
        qvtest::CountryFixture::TearDown();
        FreeObjectRegistries();
    }

    CWar* war = nullptr;
};

TEST_F(PeaceConference, SidesNewOwnersAndOpenProvinces)
{
    CPeaceChoice ita{kIta, 0, nullptr, nullptr};
    GetWarSideOf(ita, war);
    EXPECT_EQ(war->attackers, ita.side);
    EXPECT_EQ(&war->attacker_scores, ita.scores);
    CPeaceChoice eng{kEng, 0, nullptr, nullptr};
    GetWarSideOf(eng, war);
    EXPECT_EQ(war->defenders, eng.side);
    EXPECT_EQ(&war->defender_scores, eng.scores);
    CPeaceChoice outsider{kEng + 20, 0, nullptr, nullptr};
    GetWarSideOf(outsider, war);
    EXPECT_EQ(war->defenders, outsider.side);  // not an attacker: the defending side

    // The whole side gives each province to its member holding it; alone, everything to the speaker.
    struct Case {
        int32_t mode;
        int32_t province;
        uint32_t owner;
    };
    for (const Case& k : {Case{0, 4, kGer}, Case{0, 5, kIta}, Case{0, 2, kIta}, Case{1, 4, kIta}})
        EXPECT_EQ(k.owner, GetNewOwnerForProvince(CPeaceChoice{kIta, k.mode, ita.side, ita.scores},
                                                  &ProvinceArray[k.province]))
            << k.mode << " " << k.province;
    EXPECT_EQ(kIta, GetNewOwnerForProvince(ita, nullptr));

    // Not the capital, not already asked in this proposal, not in any pending one; owned-list order.
    CPeace proposal;
    proposal.AddProvince(3, kGer);
    auto* pending = new CPeace();
    pending->AddProvince(5, kIta);
    GlobalData.peaceOffers.AddTail(pending);
    CPeaceChoice fra{kFra, 0, nullptr, nullptr};
    CLinkedList<uint32_t>* open = GetAvailableDemandProvinces(&proposal, fra);
    std::vector<uint32_t> got;
    for (const CLinkedListNode<uint32_t>* n = open->head; n; n = n->next)
        got.push_back(n->value);
    delete open;
    EXPECT_EQ((std::vector<uint32_t>{2, 4}), got);
    CPeaceChoice nobody{300, 0, nullptr, nullptr};
    open = GetAvailableDemandProvinces(&proposal, nobody);
    EXPECT_TRUE(open->IsEmpty());
    delete open;
}

}  // namespace
