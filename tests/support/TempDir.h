// A fresh working folder for one test: created empty, entered, and removed afterwards.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

namespace qvtest {

/** Writes bytes to a file below the current folder, creating its folders. */
void WriteFile(const std::string& path, const std::string& bytes);

/** Reads a whole file as bytes; empty when it cannot be read. */
std::string ReadFile(const std::string& path);

/** Fixture base: each test runs in its own empty current directory. */
class TempDirTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    std::filesystem::path dir_;
    std::filesystem::path previous_;
    std::optional<std::string> previousOuter_;
};

}  // namespace qvtest
