// scenarios\sample_diplomacy.kvg: the sample world in a war of two a side, U00 and its puppet U01
// against the allies U02 and U03, with a separate peace offer waiting for its answer, for the peace
// and deal windows. The sample itself keeps its own wars, which its year runs are tuned to.
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "BmpWriter.h"

namespace {

// Replaces `from` by `to` in the block of the country `tag`; false when the block lacks it.
bool ReplaceInCountry(std::string& text, const std::string& tag, const std::string& from, const std::string& to)
{
    const size_t country = text.find("\ttag = " + tag + " ");
    const size_t at = country == std::string::npos ? country : text.find(from, country);
    if (at == std::string::npos || text.find("\ttag = ", country + 1) < at)
        return false;
    text.replace(at, from.size(), to);
    return true;
}

// The sample's provinces, but Bulgaria no core of U03: U02 may give U03 Croatia, U03's core it holds,
// and U03 may give U02 Bulgaria, so the deal's provinces go both ways between the allies. U00 has
// taken Austria, which it claims, so a demand of U02 starts with it; U02's garrison fell back on Bohemia.
bool WriteDiplomacyWorld()
{
    std::ifstream in("scenarios/world.inc", std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const bool ok =
        ReplaceInCountry(text, "U03", "\tnationalprovinces = { 10 11 13 } ", "\tnationalprovinces = { 10 11 } ") &&
        ReplaceInCountry(text, "U00", "\tcontrolledprovinces = { 1 2 3 4 5 6 12 15 } ",
                         "\tcontrolledprovinces = { 1 2 3 4 5 6 9 12 15 } \n\tclaimedprovinces = { 9 } ") &&
        ReplaceInCountry(text, "U02", "\tcontrolledprovinces = { 8 9 11 } ", "\tcontrolledprovinces = { 8 11 } ") &&
        ReplaceInCountry(text, "U02", "name = \"Vienna Garrison\" location = 9 home = 9 ",
                         "name = \"Vienna Garrison\" location = 8 home = 8 ");
    return ok && bmpwriter::Save("scenarios/world_diplomacy.inc", std::vector<uint8_t>(text.begin(), text.end()));
}

}  // namespace

bool WriteDiplomacyScenario()
{
    if (!WriteDiplomacyWorld())
        return false;
    const std::string dates = "\tstartdate = { year = 1936 month = january day = 0 hour = 0 }\n";
    std::string text = "# The sample world in a war of two a side, with a peace offer waiting for its answer.\n";
    text += "name = \"Sample world, diplomacy\"\n";
    text += "panel = \"scenarios\\data\\sample_panel.bmp\"\n";
    text += "header = {\n\tname = \"Sample world, diplomacy\"\n\tstartyear = 1936\n" + dates;
    text += "\tselectable = { U00 U02 U01 U03 }\n"
            "\tU00 = { songs = \"sample_u00.txt\" }\n\tU02 = { }\n\tU01 = { bottom = yes }\n\tU03 = { bottom = yes }\n}\n";
    text += "globaldata = {\n" + dates + "\tenddate = { year = 1948 month = december day = 29 hour = 23 }\n";
    text += "\talliance = { participant = { U00 U01 } }\n"
            "\talliance = { participant = { U02 U03 } }\n"
            "\ttreaty = { type = trade country = U00 country = U01 expirydate = { year = 2036 } metal = -2 oil = 1 }\n";
    // A second agreement with U01 that may not be cancelled and ends within the notice of misc.txt.
    text += "\ttreaty = { type = trade country = U00 country = U01 expirydate = { year = 1936 month = january day = 6 } "
            "energy = -1 money = 1 cancel = no }\n";
    // U00 leads its side, U02 the other.
    text += "\twar = {\n"
            "\t\tid = { type = 4712 id = 9101 }\n"
            "\t\tdate = { year = 1935 month = december day = 1 }\n"
            "\t\tattackers = { participant = { U00 U01 } }\n"
            "\t\tdefenders = { participant = { U02 U03 } }\n"
            "\t}\n";
    // U01 alone demands Bulgaria of U03 alone: no peace of a whole side, so U00 may still offer one.
    text += "\tpeace = {\n"
            "\t\tid = { type = 4712 id = 9102 }\n"
            "\t\twar = { type = 4712 id = 9101 }\n"
            "\t\tfrom = U01\n\t\tto = U03\n"
            "\t\tseperatefrom = yes\n\t\tseperateto = yes\n\t\tdemanding = yes\n"
            "\t\tprovinces = { 13 }\n\t\tnewowners = { U01 }\n"
            "\t}\n}\n";
    text += "include = \"scenarios\\world_diplomacy.inc\"\n";
    text += "country = { tag = U01 puppet = U00 }\n";
    // The sample's stocks of U00, so its player has goods to offer.
    text += "country = { tag = U00 money = 2000 energy = 6000 metal = 4000 rare_materials = 2000 oil = 10000 supplies = 1000 }\n";
    return bmpwriter::Save("scenarios/sample_diplomacy.kvg", std::vector<uint8_t>(text.begin(), text.end()));
}
