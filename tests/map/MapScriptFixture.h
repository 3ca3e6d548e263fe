// The small map fixture in a fresh folder, with the registries, a stopped clock and the texts.
#pragma once
#include <filesystem>
#include <string>

#include "core/Log.h"
#include "core/ObjectRegistry.h"
#include "core/ScriptKeywords.h"
#include "core/ScriptNode.h"
#include "core/StatementReader.h"
#include "core/TextDB.h"
#include "engine/GameTimer.h"
#include "engine/Scheduler.h"
#include "map/MapFixture.h"
#include "platform/Timer.h"
#include "scenario/ScriptWriter.h"
#include "support/ScriptBlock.h"
#include "support/TempDir.h"

namespace qvtest {

// Runs map script tests inside a folder of their own and prints script trees to text for
// comparison. SetUp enters the folder before it starts logs, registries, clock and texts, so the
// relative file names used by the helpers resolve there. TearDown empties the scheduler and map
// first, then the registries, clock and texts, and ends the logs before the folder goes.
class MapScriptFixture : public MapFixture {
protected:
    void SetUp() override
    {
        previous_ = std::filesystem::current_path();
        // The process id and test name keep test processes running side by side out of each
        // other's files.
        dir_ = std::filesystem::temp_directory_path() /
               ("qv-map-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        std::filesystem::current_path(dir_);
        StartValidatedLogs();
        ResetObjectRegistries(kNullId, 0);
        // A fatal assertion inside a helper only returns from that helper; the wrapper makes SetUp
        // stop as well.
        ASSERT_NO_FATAL_FAILURE(StartStoppedClock());
        TextDB.LoadTextFile((std::string(QV_DATA_DIR) + "/config/text.csv").c_str(), 0);
    }
    void TearDown() override
    {
        Scheduler.DeleteAll();
        MapFixture::TearDown();
        FreeObjectRegistries();
        EndStoppedClock();
        TextDB.Clear();
        GlobalData.misc = CMiscBlocks{};
        GlobalData.tribute_switch = 0;
        EndValidatedLogs();
        // Leaves the folder before removing it, since some platforms refuse to delete the current
        // directory.
        std::filesystem::current_path(previous_);
        std::filesystem::remove_all(dir_);
    }

    /** A reader over a file holding the text. */
    static CStatementReader* Reader(const std::string& text, const char* name = "test.txt")
    {
        // The caller owns the returned reader.
        WriteFile(name, text);
        return new CStatementReader(name, "r");
    }
    /** The printed form of a tree (deleted). */
    static std::string Print(CScriptNode* tree)
    {
        {
            // The inner scope ends the writer before the file is read back.
            CStatementReader writer("out.txt", "w");
            PrintNodeTree(writer, tree);
        }
        delete tree;
        return ReadFile("out.txt");
    }
    static std::string DebugLog() { return ReadFile("savedebug.txt"); }

    std::filesystem::path dir_;
    std::filesystem::path previous_;
};

}  // namespace qvtest
