// A written frame against its golden in tests/<folder>/golden/ (tests/frontend/golden/ by default):
// QV_GOLDEN_UPDATE=1 makes the frame the golden first. The rows of the version banner, which
// carries the database files' check code, can be left out.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/ScreenPng.h"

namespace qvtest {

/** The frame against its golden in tests/<folder>/golden/. */
inline void ExpectFrameGoldenIn(const std::string& folder, const std::string& taken, const std::string& name,
                                size_t skippedRows = 0)
{
    const std::string golden = std::string(QV_SOURCE_DIR) + "/tests/" + folder + "/golden/" + name;
    if (std::getenv("QV_GOLDEN_UPDATE")) {
        std::filesystem::create_directories(std::filesystem::path(golden).parent_path());
        std::filesystem::copy_file(taken, golden, std::filesystem::copy_options::overwrite_existing);
    }
    std::vector<uint8_t> a, b;
    ASSERT_TRUE(ReadScreenPng(taken, a)) << taken;
    ASSERT_TRUE(ReadScreenPng(golden, b)) << golden;
    const size_t skip = skippedRows * 1024 * 3;
    ASSERT_EQ(a.size(), b.size()) << name;
    EXPECT_TRUE(std::equal(a.begin() + long(skip), a.end(), b.begin() + long(skip))) << name << " differs from " << golden;
}

inline void ExpectFrameGolden(const std::string& taken, const std::string& name, size_t skippedRows = 0)
{
    ExpectFrameGoldenIn("frontend", taken, name, skippedRows);
}

}  // namespace qvtest
