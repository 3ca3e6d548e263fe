#include "support/TempDir.h"

#include <algorithm>
#include <cstring>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <vector>
#include <unistd.h>

#include "ai/AICountry.h"
#include "core/Log.h"
#include "country/diplomacy/DiplomaticCosts.h"
#include "database/ConvoyCosts.h"
#include "database/Difficulty.h"
#include "database/DomesticPolicy.h"
#include "database/GlobalData.h"
#include "database/MiscConstants.h"
#include "map/Building.h"
#include "map/Geography.h"
#include "gamescreen/HumanCountry.h"
#include "ledger/Ledger.h"
#include "windows/WindowPages.h"

namespace qvtest {

namespace {
// A game started inside a test reads db\misc.txt, the policy, ideology, difficulty and cost tables
// into these and leaves them there when it ends (a new game reads them again): they are put back
// afterwards, so a later test meets what a fresh process has, in whatever order the tests run.
// Tests run one at a time.
template <typename T>
std::vector<T> Values(const CLinkedList<T>& list)
{
    std::vector<T> values;
    for (const CLinkedListNode<T>* n = list.head; n; n = n->next)
        values.push_back(n->value);
    return values;
}
template <typename T>
void Refill(CLinkedList<T>& list, const std::vector<T>& values)
{
    list.RemoveAll();
    for (const T& v : values)
        list.AddTail(v);
}

struct KeptGameTables {
    KeptGameTables()
        : misc(GlobalData.misc), derived(GameConstants), policyBase(PolicyEffectBase32), buildingCosts(BuildingCosts),
          convoyCosts(ConvoyCosts), diploCosts(Values(DiploCostList)), spyCosts(Values(SpyCostList)),
          dayCounter(GameDayCounter), startupPeriod(StartupPeriodFlag), firstDays(FirstDaysFlag),
          allProvinces(AllProvincesFlag), tradeAgreements(GlobalData.trade_agreements_available),
          tribute(GlobalData.tribute_switch)
    {
        std::copy(std::begin(IdeologyMatrix), std::end(IdeologyMatrix), std::begin(ideology));
        const float* effects = &PolicyEffectTable[0][0][0];
        std::copy(effects, effects + std::size(policyEffects), std::begin(policyEffects));
        std::copy(std::begin(PolicySliderRule), std::end(PolicySliderRule), std::begin(sliderRules));
        std::copy(std::begin(DifficultyTable), std::end(DifficultyTable), std::begin(difficulty));
        std::copy(std::begin(GameRuleSwitches), std::end(GameRuleSwitches), std::begin(rules));
        std::memcpy(missionEfficiency, GlobalData.missionEfficiency, sizeof missionEfficiency);
        std::memcpy(missionInitial, GlobalData.mission_initial_values, sizeof missionInitial);
        std::memcpy(missionReference, GlobalData.mission_reference_values, sizeof missionReference);
        noOilMovement = GlobalData.no_oil_movement_factor;
        for (int32_t r = 0; r < kRegionCount; ++r)
            regionNeighbours[r] = Values(RegionNeighbours[r]);
    }
    void PutBack() const
    {
        GlobalData.misc = misc;
        GameConstants = derived;
        std::copy(std::begin(ideology), std::end(ideology), std::begin(IdeologyMatrix));
        std::copy(std::begin(policyEffects), std::end(policyEffects), &PolicyEffectTable[0][0][0]);
        std::copy(std::begin(sliderRules), std::end(sliderRules), std::begin(PolicySliderRule));
        PolicyEffectBase32 = policyBase;
        std::copy(std::begin(difficulty), std::end(difficulty), std::begin(DifficultyTable));
        std::copy(std::begin(rules), std::end(rules), std::begin(GameRuleSwitches));
        BuildingCosts = buildingCosts;
        ConvoyCosts = convoyCosts;
        // Each game start appends its costs to these lists.
        Refill(DiploCostList, diploCosts);
        Refill(SpyCostList, spyCosts);
        GameDayCounter = dayCounter;
        StartupPeriodFlag = startupPeriod;
        FirstDaysFlag = firstDays;
        AllProvincesFlag = allProvinces;
        GlobalData.trade_agreements_available = tradeAgreements;
        GlobalData.tribute_switch = tribute;
        // The mission tables a game read (combat efficiencies, step times).
        std::memcpy(GlobalData.missionEfficiency, missionEfficiency, sizeof missionEfficiency);
        std::memcpy(GlobalData.mission_initial_values, missionInitial, sizeof missionInitial);
        std::memcpy(GlobalData.mission_reference_values, missionReference, sizeof missionReference);
        GlobalData.no_oil_movement_factor = noOilMovement;
        // A world's province load adds its regions' neighbours, which nothing in a game takes away.
        for (int32_t r = 0; r < kRegionCount; ++r)
            Refill(RegionNeighbours[r], regionNeighbours[r]);
    }

    CMiscBlocks misc;
    CGameConstants derived;
    int32_t ideology[std::size(IdeologyMatrix)];
    float policyEffects[kPolicySliderCount * kPolicyEffectCount * kPolicyPositions];
    PolicySliderRuleFlags sliderRules[kPolicySliderCount];
    float policyBase;
    int16_t difficulty[std::size(DifficultyTable)];
    uint8_t rules[kGameRuleCount];
    CBuildingCostTables buildingCosts;
    CConvoyCostTables convoyCosts;
    std::vector<float> diploCosts, spyCosts;
    int32_t dayCounter;
    bool startupPeriod, firstDays, allProvinces;
    uint8_t tradeAgreements, tribute;
    float missionEfficiency[kMissionEfficiencyRows][3];
    float missionInitial[kMissionValueCount], missionReference[kMissionValueCount];
    float noOilMovement;
    std::vector<int32_t> regionNeighbours[kRegionCount];
};
std::unique_ptr<KeptGameTables> gTables;

// The folder of the test that started this process, if any.
constexpr const char* kOuterFolder = "QV_TEST_OUTER_FOLDER";
}  // namespace

void WriteFile(const std::string& path, const std::string& bytes)
{
    std::filesystem::path p(path);
    if (p.has_parent_path())
        std::filesystem::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void TempDirTest::SetUp()
{
    gTables = std::make_unique<KeptGameTables>();
    // The game's start paths reach the computer opponent through its table: a test starts alike.
    RegisterComputerOpponent();
    RegisterWindowPages();
    RegisterPlayerCountry();
    RegisterLedger();
    previous_ = std::filesystem::current_path();
    // A death test's child starts the test again from SetUp in a process of its own and ends
    // without TearDown: its folder goes inside its parent's, which the parent's TearDown removes.
    const char* outer = std::getenv(kOuterFolder);
    previousOuter_ = outer ? std::optional<std::string>(outer) : std::nullopt;
    const std::filesystem::path base =
        outer && *outer ? std::filesystem::path(outer) : std::filesystem::temp_directory_path();
    std::string templ = (base / "qvtest-XXXXXX").string();
    char* made = mkdtemp(templ.data());
    ASSERT_NE(made, nullptr);
    dir_ = made;
    setenv(kOuterFolder, dir_.c_str(), 1);
    std::filesystem::current_path(dir_);
    // The logs open lazily in the current folder: a log left open by an earlier test would write
    // into that test's removed folder.
    detail::ResetLogState();
}

void TempDirTest::TearDown()
{
    detail::ResetLogState();
    std::filesystem::current_path(previous_);
    if (previousOuter_)
        setenv(kOuterFolder, previousOuter_->c_str(), 1);
    else
        unsetenv(kOuterFolder);
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
    if (gTables) {
        gTables->PutBack();
        gTables.reset();
    }
}

}  // namespace qvtest
