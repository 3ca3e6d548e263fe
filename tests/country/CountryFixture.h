// Countries built through the factory in an empty folder, removed again afterwards.
#pragma once
#include <gtest/gtest.h>

#include "core/Log.h"
#include "core/TextDB.h"
#include "country/Country.h"
#include "country/CountryFactory.h"
#include "country/CountryTable.h"
#include "country/CountryTags.h"
#include "database/GlobalData.h"
#include "map/Province.h"
#include "support/TempDir.h"

namespace qvtest {

class CountryFixture : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        detail::ResetLogState();
        ExternalErrorCount = 0;
        ResetCountryTagRecords();
        ResetCountryControllerKinds();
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
        ResetCountryControllerKinds();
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

    CCountry* Make(uint32_t id)
    {
        CreateCountryObject(id);
        return id < uint32_t(kCountryTableSize) ? CountryTable[id] : nullptr;
    }
};

}  // namespace qvtest
