// Game files read from text in an empty folder, with the header and registries removed afterwards.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "core/ObjectRegistry.h"
#include "core/StatementReader.h"
#include "country/CountryFixture.h"
#include "database/GlobalData.h"
#include "scenario/NationReplacementTable.h"
#include "frontend/UserConfig.h"
#include "scenario/GameSession.h"
#include "scenario/ScenarioInfo.h"
#include "scenario/ScenarioInfoCountry.h"
#include "scenario/ScenarioReader.h"

namespace qvtest {

class ScenarioFixture : public CountryFixture {
protected:
    void SetUp() override
    {
        CountryFixture::SetUp();
        ResetObjectRegistries(CObjectId(), 0);
    }
    void TearDown() override
    {
        delete GlobalData.scenario;
        GlobalData.scenario = nullptr;
        FreeObjectRegistries();
        for (uint32_t& id : NationReplacementTable)
            id = 0;
        if (UserConfig == &config_)
            UserConfig = nullptr;
        delete GameSession;
        GameSession = nullptr;
        CountryFixture::TearDown();
    }

    /** Reads the text as a whole game file; the header read last, or null. */
    ScenarioInfo* ReadGame(const std::string& text)
    {
        WriteFile("game.kvg", text);
        CStatementReader reader("game.kvg", "r");
        reader.ReadGameFile();
        return GlobalData.scenario;
    }
    ScenarioInfo* ReadHeader(const std::string& body) { return ReadGame("header = { " + body + " }\n"); }

    /** Rows "KEY;text" (each ended by a newline): names for the sort by names, and other texts. */
    void LoadTexts(const std::string& rows)
    {
        std::string file;
        for (char c : rows)
            file += c == '\n' ? std::string(";;;;;;;;;\n") : std::string(1, c);
        WriteFile("config/text.csv", file + "#EOF\n");
        TextDB.LoadTextFile("config\\text.csv", 0);
    }

    void SetPlayerOption(int index, int32_t value)
    {
        UserConfig = &config_;
        uint8_t* p = config_.block + kGameOptionOffsets[index];
        for (int i = 0; i < 4; ++i)
            p[i] = static_cast<uint8_t>(uint32_t(value) >> (8 * i));
    }

    CUserConfig config_;
};

}  // namespace qvtest
