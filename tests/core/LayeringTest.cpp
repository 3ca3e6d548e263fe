// The core library sits below the settings and the scenarios: the higher subsystems hand their
// values and readers down at start-up, so no core file includes them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

TEST(Layering, CoreIncludesNoFrontEndOrScenarioHeader)
{
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(QV_SOURCE_DIR) + "/src/core")) {
        std::ifstream in(entry.path());
        ++files;
        std::string line;
        while (std::getline(in, line)) {
            if (line.rfind("#include", 0) != 0)
                continue;
            EXPECT_EQ(line.find("\"frontend/"), std::string::npos) << entry.path() << ": " << line;
            EXPECT_EQ(line.find("\"scenario/"), std::string::npos) << entry.path() << ": " << line;
        }
    }
    EXPECT_GT(files, 10);
}
