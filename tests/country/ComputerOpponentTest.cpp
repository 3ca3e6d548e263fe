// The countries the world makes by the country file's controller kind, with the computer opponent
// reached through its table and without it: a world without the opponent still plays.
#include <gtest/gtest.h>

#include <typeindex>
#include <typeinfo>

#include "ai/AICountry.h"
#include "country/ComputerOpponent.h"
#include "country/CountryFixture.h"
#include "country/RebelCountry.h"

namespace {

class ComputerOpponentTest : public qvtest::CountryFixture {
protected:
    void TearDown() override
    {
        RegisterComputerOpponent();
        CountryFixture::TearDown();
    }
};

TEST_F(ComputerOpponentTest, TheKindMakesTheCountryWithAndWithoutTheOpponent)
{
    const struct {
        bool registered;
        int32_t kind;
        std::type_index made;
    } cases[] = {
        {true, kControllerComputer, typeid(CAICountry)},
        {true, 5, typeid(CAIEndlessWarCountry)},
        {true, 4, typeid(CRegroupingCountry)},
        {true, 3, typeid(CCountry)},
        // Without the opponent a computer country is a plain one, and no King runs.
        {false, kControllerComputer, typeid(CCountry)},
        {false, 5, typeid(CCountry)},
        {false, 4, typeid(CRegroupingCountry)},
    };
    uint32_t id = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << (c.registered ? " with" : " without"));
        if (c.registered)
            RegisterComputerOpponent();
        else
            ComputerOpponent = CComputerOpponentHooks{};
        CountryControllerKind[id] = c.kind;
        CCountry* country = Make(id);
        ASSERT_NE(country, nullptr);
        EXPECT_EQ(std::type_index(typeid(*country)), c.made);
        EXPECT_TRUE(RunningKingOf(country).IsNull());
        ++id;
    }
}

}  // namespace
