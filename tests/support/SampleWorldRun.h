// What the tests that play the sample world headless share: a copy of the world to play in (the
// runs write their saves into the game folder) and the options of one run.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>

#include "core/Log.h"
#include "app/headless/HeadlessRun.h"
#include "support/TempDir.h"

namespace qvtest {

/** Each test plays in its own copy of the sample world. */
class SampleWorldTest : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        std::filesystem::copy(QV_DATA_DIR, ".", std::filesystem::copy_options::recursive);
    }
};

/** A run of the scenario for that many days, saved under the name unless it is empty. */
inline HeadlessOptions RunOptions(const char* scenario, int32_t days, const char* save)
{
    HeadlessOptions o;
    o.scenario = scenario;
    o.days = days;
    o.saveName = save;
    return o;
}

/** The sample scenario started under validation with a fresh `savedebug.txt`; `errors` gets the
    errors its start counted. Validation and the count are off and zero again afterwards. */
inline HeadlessSummary ValidatedSampleStart(int32_t& errors)
{
    std::filesystem::remove("savedebug.txt");
    detail::ResetLogState();
    ValidationSwitch = true;
    ExternalErrorCount = 0;
    const HeadlessSummary s = RunHeadless(RunOptions("scenarios\\sample.kvg", 0, ""));
    errors = ExternalErrorCount;
    ValidationSwitch = false;
    ExternalErrorCount = 0;
    detail::ResetLogState();
    return s;
}

}  // namespace qvtest
