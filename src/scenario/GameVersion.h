// The version record: the version number, the byte sum of the database files and the version text
// with the four-letter check code made from that sum.
#pragma once
#include <cstdint>

inline constexpr uint32_t kGameVersionNumber = 60405;
inline constexpr int kGameVersionTextSize = 256;

/** Copied whole by the network session and the lobby. */
struct CGameVersion {
    uint32_t versionNumber = kGameVersionNumber;
    uint32_t databaseSum = 0;
    char versionText[kGameVersionTextSize] = "Quorvane v 1.05.1 (AAAA)";
};

extern CGameVersion GameVersion;

/** The record as peers and the lobby exchange it: number, sum, then the text, little-endian. */
inline constexpr int kGameVersionRecordSize = 264;
void WriteGameVersion(const CGameVersion& version, uint8_t out[kGameVersionRecordSize]);
/** False when the text has no terminator within its 256 bytes; the record is left as it was. */
bool ReadGameVersion(const uint8_t in[kGameVersionRecordSize], CGameVersion& version);

/** The sum of the bytes of one file, the mod folder's copy first; 0 when it cannot be opened. */
uint32_t FileByteSum(const char* path);
/** Four capital letters and a terminator, from the sum taken as a signed number. */
void MakeCheckCode(uint32_t sum, char code[5]);
/** Fills GameVersion from the database files; the map's file paths must be chosen already. */
void ComputeDatabaseChecksum();
