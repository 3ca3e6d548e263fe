/*
 * Checks that a game version survives being written to its fixed-size byte record and read back,
 * and that a record with an unterminated text is refused.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "scenario/GameVersion.h"

namespace {

TEST(GameVersionRecord, RoundTripsFieldByFieldLittleEndian)
{
    CGameVersion version;
    version.versionNumber = 60405;
    version.databaseSum = 0x01020304u;
    // The x bytes stay behind the shorter text and its terminator, so the writer has something
    // non-zero there to clear.
    std::memset(version.versionText, 'x', sizeof version.versionText);
    std::snprintf(version.versionText, sizeof version.versionText, "Quorvane v 1.05.1 (ABAA)");
    uint8_t bytes[kGameVersionRecordSize];
    std::memset(bytes, 0xEE, sizeof bytes);
    WriteGameVersion(version, bytes);
    // 60405 is 0xEBF5, so its low byte F5 comes first; the sum follows from byte 4.
    const uint8_t head[8] = {0xF5, 0xEB, 0x00, 0x00, 0x04, 0x03, 0x02, 0x01};
    EXPECT_EQ(std::memcmp(bytes, head, 8), 0);
    EXPECT_STREQ(reinterpret_cast<const char*>(bytes + 8), "Quorvane v 1.05.1 (ABAA)");
    // What lies after the text is zero, whatever the record held there.
    for (int i = 8 + 24; i < kGameVersionRecordSize; ++i)
        ASSERT_EQ(bytes[i], 0) << i;

    CGameVersion read;
    read.versionNumber = 0;
    ASSERT_TRUE(ReadGameVersion(bytes, read));
    EXPECT_EQ(read.versionNumber, 60405u);
    EXPECT_EQ(read.databaseSum, 0x01020304u);
    EXPECT_STREQ(read.versionText, version.versionText);
}

TEST(GameVersionRecord, ATextWithoutATerminatorIsRefused)
{
    uint8_t bytes[kGameVersionRecordSize];
    std::memset(bytes, 'A', sizeof bytes);
    CGameVersion read;
    read.databaseSum = 7;
    EXPECT_FALSE(ReadGameVersion(bytes, read));
    // A refused record leaves the target as it was.
    EXPECT_EQ(read.databaseSum, 7u);
    EXPECT_STREQ(read.versionText, "Quorvane v 1.05.1 (AAAA)");
    // A terminator in the very last byte is enough: 255 letters precede it.
    bytes[kGameVersionRecordSize - 1] = 0;
    EXPECT_TRUE(ReadGameVersion(bytes, read));
    EXPECT_EQ(std::strlen(read.versionText), 255u);
}

}  // namespace
