/*
 * Picks the good or bad ending by comparing the alliances of the local and the winning country,
 * then loads its texts from the text database. SetTexts and BuildButton fill separate fields and
 * do not depend on each other's order.
 */
#include "gamescreen/EndGameWindow.h"

#include <cstdio>

#include "core/TextDB.h"
#include "country/Country.h"
#include "country/CountryTable.h"

CEndGameWindow* EndGameWindow = nullptr;

namespace {
std::string KeyText(const char* ending, const char* suffix)
{
    char key[64];
    std::snprintf(key, sizeof key, "%s%s", ending, suffix);
    const char* text = TextDB.GetText(key);
    // A std::string must not be built from a null pointer, so a null text becomes an empty one.
    return text ? text : "";
}
}  // namespace

CEndGameWindow::CEndGameWindow(uint32_t localCountryId, uint32_t winnerCountryId)
    : localCountry(localCountryId), winnerCountry(winnerCountryId)
{
}

void CEndGameWindow::SetTexts()
{
    const CCountry* local = GetCountry(localCountry);
    const CCountry* winner = GetCountry(winnerCountry);
    // Without the test for a null alliance, two countries outside any alliance would compare equal
    // and get the good ending.
    const bool good = local && winner && local->GetAlliance() && local->GetAlliance() == winner->GetAlliance();
    ending = good ? "END_GOOD" : "END_BAD";
    header = KeyText(ending.c_str(), "_HEADER");
    text1 = KeyText(ending.c_str(), "_1");
    text2 = KeyText(ending.c_str(), "_2");
}

void CEndGameWindow::BuildButton()
{
    const char* text = TextDB.GetText("END_BUTTON");
    buttonText = text ? text : "";
    hasButton = true;
}
