// Countries built through the factory in an empty folder, removed again afterwards.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "core/Log.h"
#include "core/TextDB.h"
#include "country/Country.h"
#include "country/CountryFactory.h"
#include "country/CountryTable.h"
#include "country/CountryTags.h"
#include "country/diplomacy/Diplomacy.h"
#include "database/Difficulty.h"
#include "database/GlobalData.h"
#include "engine/GameTimer.h"
#include "map/Province.h"
#include "support/TempDir.h"
#include "units/Unit.h"

namespace qvtest {

/** What the recording stand-ins were handed, in order; the fixtures that use them clear it. */
inline std::vector<std::string> Heard;

/** A land unit that notes its label when handed an event and answers with a fixed result. */
struct CAnsweringUnit : CLandUnit {
    CAnsweringUnit(CCountry* owner, std::string unitName, int32_t result)
        : CLandUnit(owner), label(std::move(unitName)), answer(result)
    {
    }
    int32_t HandleEvent(CKVEvent*) override
    {
        Heard.push_back(label);
        return answer;
    }
    std::string label;
    int32_t answer;
};

/** A clock of the test's own in place of the game's, standing at the date, until put back. */
struct OwnGameClock {
    void Start(const CGameDate& date)
    {
        timer = std::make_unique<CGameTimer>();
        timer->date = date;
        saved = GameTimer;
        GameTimer = timer.get();
    }
    void PutBack() { GameTimer = saved; }

    std::unique_ptr<CGameTimer> timer;
    CGameTimer* saved = nullptr;
};

class CountryFixture : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        detail::ResetLogState();
        ExternalErrorCount = 0;
        ResetCountryTagRecords();
        std::copy(std::begin(CountryControllerKind), std::end(CountryControllerKind), std::begin(callerKinds_));
        ResetCountryControllerKinds();
        // A headless game earlier in the same process leaves the sample's difficulty table loaded.
        std::fill(std::begin(DifficultyTable), std::end(DifficultyTable), int16_t(0));
    }
    void TearDown() override
    {
        for (CLinkedListNode<CCountry*>* n = CountryList.head; n; n = n->next)
            delete n->value;
        CountryList.RemoveAll();
        for (CCountry*& c : CountryTable) {
            delete c;
            c = nullptr;
        }
        delete[] ProvinceArray;
        ProvinceArray = nullptr;
        ProvinceCount = 0;
        TextDB.Clear();
        ValidationSwitch = ErrorDialogSwitch = ReportSwitch = false;
        ExternalErrorCount = 0;
        ResetCountryTagRecords();
        // The kinds the process had before the test.
        std::copy(std::begin(callerKinds_), std::end(callerKinds_), std::begin(CountryControllerKind));
        detail::ResetLogState();
        TempDirTest::TearDown();
    }

    /** Provinces 0 .. count - 1, each identified by its index. */
    void MakeProvinces(int32_t count)
    {
        ProvinceArray = new CProvince[count];
        ProvinceCount = count;
        for (int32_t i = 0; i < count; ++i)
            ProvinceArray[i].SetIdentifier(uint32_t(i));
    }

    /** Puts a country at `id` in the table and the country list, with a diplomacy object of the
     *  given kind in place of its own. */
    template <typename Diplomacy, typename Country>
    static Country* Enlist(uint32_t id, Country* country)
    {
        delete country->diplomacy;
        country->diplomacy = new Diplomacy(id);
        CountryTable[id] = country;
        CountryList.AddHead(country);
        return country;
    }

    CCountry* Make(uint32_t id)
    {
        CreateCountryObject(id);
        return id < uint32_t(kCountryTableSize) ? CountryTable[id] : nullptr;
    }

private:
    int32_t callerKinds_[kCountryTableSize] = {};
};

}  // namespace qvtest
