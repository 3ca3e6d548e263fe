// What the deploy page groups in scenarios\sample_battles.kvg: seven of U01's infantry divisions
// waiting in the pool, which a map click with all seven picked forms into armies by the land group
// size. They stay out of the plain sample, whose computer countries would deploy them. Their ids
// follow the sea battle's ships (2930 to 2935).
#include <cstdint>
#include <string>

/** The block to add after the world: U01's pool divisions. */
std::string DeploySampleCountries()
{
    static const char* const kNames[7] = {"Funen", "Lolland", "Falster", "Bornholm", "Moen", "Langeland", "Aero"};
    std::string text = "country = {\n\ttag = U01\n";
    for (int32_t k = 0; k < 7; ++k)
        text += "\tlanddivision = { id = { type = 4712 id = " + std::to_string(2961 + k) + " } name = \"" + kNames[k] +
                " Division\" type = infantry model = 0 date = { year = 1935 month = december day = 1 } }\n";
    return text + "}\n";
}
