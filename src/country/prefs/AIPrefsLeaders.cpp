// The leader ratio section of the AI preferences.
#include "country/prefs/AIPrefsReading.h"
#include "country/prefs/AIPrefsSections.h"

namespace {

using LeaderRatioKey = aiprefs::MemberKey<CAILeaderRatioPrefs, float>;

// Read and Write both walk this table, so its order is the order of output and one new entry
// serves both. KeyIs ignores case, so the capital in air_lt_General matters for the written text
// but not for reading.
const LeaderRatioKey kLeaderRatioKeys[] = {
    {"land_field_marshal", &CAILeaderRatioPrefs::land_field_marshal},
    {"land_general", &CAILeaderRatioPrefs::land_general},
    {"land_lt_general", &CAILeaderRatioPrefs::land_lt_general},
    {"sea_grand_admiral", &CAILeaderRatioPrefs::sea_grand_admiral},
    {"sea_admiral", &CAILeaderRatioPrefs::sea_admiral},
    {"sea_vice_admiral", &CAILeaderRatioPrefs::sea_vice_admiral},
    {"air_marshal", &CAILeaderRatioPrefs::air_marshal},
    {"air_general", &CAILeaderRatioPrefs::air_general},
    {"air_lt_General", &CAILeaderRatioPrefs::air_lt_general},
};

}  // namespace

// Returns 0 at each exit; ranks that are not mentioned keep their value.
int32_t CAILeaderRatioPrefs::Read(CStatementReader& reader)
{
    CLinkedList<int32_t> seen;
    for (;;) {
        const int32_t r = reader.ReadStatement();
        if (r == 0) {
            reader.Next();
            return 0;
        }
        // The file's end and a statement without "=" both end the section, with no call to Next.
        if (r != 1)
            return 0;
        reader.NoteSection(seen);
        // Keys of other ranks are passed over without a word.
        for (const LeaderRatioKey& k : kLeaderRatioKeys)
            if (aiprefs::KeyIs(reader, k.key)) {
                this->*k.member = aiprefs::Real(reader.rhs);
                break;
            }
    }
}

// Writes every ratio in the table, zeros included.
CScriptNode* CAILeaderRatioPrefs::Write()
{
    auto* block = new CBlockNode();
    for (const LeaderRatioKey& k : kLeaderRatioKeys)
        aiprefs::AddFloat(block, k.key, this->*k.member);
    return block;
}
