// A fresh working folder holding the sample world's texts, loaded in English: for tests of what
// the sample's texts give the code's keys.
#pragma once
#include <filesystem>
#include <string>

#include "core/TextDB.h"
#include "support/TempDir.h"

namespace qvtest {

class SampleTextsTest : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        std::filesystem::copy(std::filesystem::path(QV_DATA_DIR) / "config", "config",
                              std::filesystem::copy_options::recursive);
        TextDB.LoadAll(0);
        unknown = TextDB.GetText("NO SUCH TEXT IN THE SAMPLE");
    }
    void TearDown() override
    {
        TextDB.Clear();
        TempDirTest::TearDown();
    }
    /** The marker the database answers for a key without a text. */
    std::string unknown;
};

}  // namespace qvtest
