// The country that reading a scenario's information section fills.
#pragma once
#include "country/Country.h"

class CScenarioInfoCountry : public CCountry {
public:
    using CCountry::CCountry;

    char texts[3][1024] = {};
    char short_text[256] = {};
};
