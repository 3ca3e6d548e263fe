// The sample's message texts: a type the sample writes a history line for has every form its
// pop-up and settings box read, so no box shows the missing-text marker.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "core/TextDB.h"
#include "gamescreen/messages/GameMessageType.h"
#include "support/TempDir.h"

namespace {

class SampleMessageTextsTest : public qvtest::TempDirTest {
protected:
    void TearDown() override
    {
        TextDB.Clear();
        qvtest::TempDirTest::TearDown();
    }
};

TEST_F(SampleMessageTextsTest, EveryTypeWithAHistoryLineHasAllItsForms)
{
    std::filesystem::copy(std::filesystem::path(QV_DATA_DIR) / "config", "config",
                          std::filesystem::copy_options::recursive);
    TextDB.LoadAll(0);
    const std::string unknown = TextDB.GetText("NO SUCH TEXT IN THE SAMPLE");
    int32_t typesWithTexts = 0;
    for (const CGameMessageTypeRow& row : kGameMessageTypeRows) {
        const std::string key = row.key;
        if (TextDB.GetText((key + "_LOG").c_str()) == unknown)
            continue;
        ++typesWithTexts;
        for (const char* form : {"_HEADER", "_1", "_2", "_BTN1", "_BTN2", "_SETUP"})
            EXPECT_NE(TextDB.GetText((key + form).c_str()), unknown) << key << form;
    }
    EXPECT_GE(typesWithTexts, 11);
}

}  // namespace
