#include "support/TempDir.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <fstream>
#include <memory>
#include <sstream>
#include <unistd.h>

#include "core/Log.h"
#include "database/DomesticPolicy.h"
#include "database/GlobalData.h"
#include "database/MiscConstants.h"

namespace qvtest {

namespace {
// A game started inside a test reads db\misc.txt, the policy tables and the scenario's trade switch
// into these, and a test may switch a game rule off for its run: they are put back afterwards, so a
// later test meets the constants, tables and rules a fresh process has. Tests run one at a time.
struct SavedConstants {
    CMiscBlocks misc;
    CGameConstants derived;
    uint8_t rules[kGameRuleCount];
    int32_t ideology[std::size(IdeologyMatrix)];
    float policyEffects[kPolicySliderCount][kPolicyEffectCount][kPolicyPositions];
    float policyBase32;
    PolicySliderRuleFlags sliderRules[kPolicySliderCount];
    bool policyFreedom;
    uint8_t tradeAgreements;
};
std::unique_ptr<SavedConstants> gConstants;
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
    gConstants = std::make_unique<SavedConstants>(SavedConstants{GlobalData.misc, GameConstants, {}, {}, {}, 0.0f, {}, false, GlobalData.trade_agreements_available});
    std::copy(std::begin(GameRuleSwitches), std::end(GameRuleSwitches), gConstants->rules);
    std::copy(std::begin(IdeologyMatrix), std::end(IdeologyMatrix), gConstants->ideology);
    std::memcpy(gConstants->policyEffects, PolicyEffectTable, sizeof(PolicyEffectTable));
    gConstants->policyBase32 = PolicyEffectBase32;
    std::copy(std::begin(PolicySliderRule), std::end(PolicySliderRule), gConstants->sliderRules);
    gConstants->policyFreedom = PolicyFreedomSwitch;
    previous_ = std::filesystem::current_path();
    std::string templ = (std::filesystem::temp_directory_path() / "qvtest-XXXXXX").string();
    char* made = mkdtemp(templ.data());
    ASSERT_NE(made, nullptr);
    dir_ = made;
    std::filesystem::current_path(dir_);
    // The logs open lazily in the current folder: a log left open by an earlier test would write
    // into that test's removed folder.
    detail::ResetLogState();
}

void TempDirTest::TearDown()
{
    detail::ResetLogState();
    std::filesystem::current_path(previous_);
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
    if (gConstants) {
        GlobalData.misc = gConstants->misc;
        GameConstants = gConstants->derived;
        std::copy(std::begin(gConstants->rules), std::end(gConstants->rules), GameRuleSwitches);
        std::copy(std::begin(gConstants->ideology), std::end(gConstants->ideology), IdeologyMatrix);
        std::memcpy(PolicyEffectTable, gConstants->policyEffects, sizeof(PolicyEffectTable));
        PolicyEffectBase32 = gConstants->policyBase32;
        std::copy(std::begin(gConstants->sliderRules), std::end(gConstants->sliderRules), PolicySliderRule);
        PolicyFreedomSwitch = gConstants->policyFreedom;
        GlobalData.trade_agreements_available = gConstants->tradeAgreements;
        gConstants.reset();
    }
}

}  // namespace qvtest
