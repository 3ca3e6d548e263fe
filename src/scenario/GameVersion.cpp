/*
 * Adds up the bytes of the database files and condenses the 32-bit sum into a version text that
 * players can compare at a glance. ComputeDatabaseChecksum is the one function here that changes
 * the global record; it gathers the sums through FileByteSum, then has MakeCheckCode turn the
 * total into letters. WriteGameVersion and ReadGameVersion work only on the record and buffer
 * handed to them, and they mirror each other byte for byte. The total wraps at 32 bits and does
 * not depend on the order in which files are added.
 */
#include "scenario/GameVersion.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "core/BinaryFile.h"
#include "core/ScriptKeywords.h"
#include "core/StartupSettings.h"
#include "units/UnitTypeTokens.h"

CGameVersion GameVersion;

namespace {
constexpr uint32_t kTypeFileCount = 140;

const char* const kTechFiles[] = {
    "db\\tech\\air_doctrines_tech.txt", "db\\tech\\aircraft_tech.txt",       "db\\tech\\armor_tech.txt",
    "db\\tech\\industry_tech.txt",      "db\\tech\\infantry_tech.txt",       "db\\tech\\land_doctrines_tech.txt",
    "db\\tech\\naval_doctrines_tech.txt", "db\\tech\\naval_tech.txt",       "db\\tech\\secret_weapons_tech.txt"};

// Builds one path per type number from the token's text. A type whose file cannot be opened adds
// 0, so gaps in the folder do no harm.
uint32_t TypeFilesSum(const char* folder, int32_t (*token)(uint32_t))
{
    uint32_t sum = 0;
    for (uint32_t t = 0; t < kTypeFileCount; ++t) {
        const char* word = GetTokenText(token(t));
        char path[300];
        std::snprintf(path, sizeof path, "db\\units\\%s\\%s.txt", folder, word ? word : "");
        sum += FileByteSum(path);
    }
    return sum;
}
}  // namespace

uint32_t FileByteSum(const char* path)
{
    if (!path)
        return 0;
    FILE* f = OpenModFirst(path, "rb");
    if (!f)
        return 0;
    uint32_t sum = 0;
    unsigned char block[16384];
    for (size_t got; (got = std::fread(block, 1, sizeof block, f)) > 0;)
        for (size_t i = 0; i < got; ++i)
            sum += block[i];
    std::fclose(f);
    return sum;
}

void MakeCheckCode(uint32_t sum, char code[5])
{
    // Each letter sees the sum from bit 4*k upwards, so neighbouring letters share bits. A sum of
    // 1000 gives 1000, 62, 3 and 0 after the shifts, remainders 12, 10, 3 and 0, and so "MKDA". A
    // sum of 0xFFFFFFFF is -1 here, stays -1 under each shift and gives "BBBB"; an unsigned
    // calculation would give other letters.
    const int32_t s = static_cast<int32_t>(sum);
    for (int k = 0; k < 4; ++k) {
        const int32_t r = (s >> (4 * k)) % 26;  // truncating: the sign of the dividend
        code[k] = static_cast<char>('A' + (r < 0 ? -r : r));
    }
    code[4] = '\0';
}

void WriteGameVersion(const CGameVersion& version, uint8_t out[kGameVersionRecordSize])
{
    // Lowest byte first, whatever the machine: 60405 is 0xEBF5 and goes out as F5 EB 00 00.
    for (int i = 0; i < 4; ++i) {
        out[i] = static_cast<uint8_t>(version.versionNumber >> (8 * i));
        out[4 + i] = static_cast<uint8_t>(version.databaseSum >> (8 * i));
    }
    // Zeros after the text, so that two machines with one text send the same bytes.
    const size_t length = strnlen(version.versionText, kGameVersionTextSize - 1);
    std::memset(out + 8, 0, kGameVersionTextSize);
    // The length is at most 255, so the last byte stays zero and ReadGameVersion finds its
    // terminator.
    std::memcpy(out + 8, version.versionText, length);
}

bool ReadGameVersion(const uint8_t in[kGameVersionRecordSize], CGameVersion& version)
{
    const uint8_t* text = in + 8;
    // Checked before anything is stored, which is what leaves the caller's record untouched on
    // failure.
    if (!std::memchr(text, 0, kGameVersionTextSize))
        return false;
    uint32_t number = 0, sum = 0;
    for (int i = 0; i < 4; ++i) {
        number |= static_cast<uint32_t>(in[i]) << (8 * i);
        sum |= static_cast<uint32_t>(in[4 + i]) << (8 * i);
    }
    version.versionNumber = number;
    version.databaseSum = sum;
    std::memcpy(version.versionText, text, kGameVersionTextSize);
    return true;
}

void ComputeDatabaseChecksum()
{
    BuildKeywordMap();
    GameVersion.versionNumber = kGameVersionNumber;
    uint32_t sum = 0;
    sum += FileByteSum("db\\building_costs.txt");
    sum += FileByteSum(ProvinceFile);
    for (const char* file : {"db\\country.csv", "db\\difficulty.csv", "db\\revolt.txt", "db\\misc.txt",
                             "db\\events.txt", "db\\diplo_costs.txt", "db\\spy_costs.txt", "db\\convoy_costs.txt",
                             "db\\resource_values.csv", "db\\ideology_matrix.csv"})
        sum += FileByteSum(file);
    for (const char* file : kTechFiles)
        sum += FileByteSum(file);
    sum += FileByteSum("db\\units\\modifiers.csv");
    sum += TypeFilesSum("divisions", DivisionTypeToken);
    sum += FileByteSum("db\\units\\division_types.txt");
    sum += TypeFilesSum("brigades", BrigadeTypeToken);
    sum += FileByteSum("db\\units\\brigade_types.txt");
    sum += FileByteSum("db\\units\\brigade_modifiers.csv");
    sum += FileByteSum(AdjacencyDefinitionsFile);
    sum += FileByteSum(AdjacencyTableFile);
    for (const char* file : {"db\\policy_effects.csv", "db\\ministers\\minister_personalities.txt", "db\\mission_eff.csv"})
        sum += FileByteSum(file);
    // Stored only after the last file has been added; the code in the text is made from this same
    // total.
    GameVersion.databaseSum = sum;
    char code[5];
    MakeCheckCode(sum, code);
    std::snprintf(GameVersion.versionText, sizeof GameVersion.versionText, "Quorvane v 1.05.1 (%s)", code);
}
