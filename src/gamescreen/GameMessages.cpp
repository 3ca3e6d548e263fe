/*
 * Turns every form of game message post into one CGameMessage and keeps it in a bounded history.
 * The Post variants differ only in the number of text parts, in taking a country pointer or an
 * index, and in carrying a target object. All of them end in Post, the one place here that changes
 * History.
 */
#include "gamescreen/GameMessages.h"

#include <utility>

#include "country/Country.h"

std::vector<CGameMessage> CGameMessages::History;

namespace {
// A null part becomes an empty string instead of being dropped, so the parts after it keep their
// positions.
std::string Text(const char* text) { return text ? text : ""; }
// No country is stored as 0, which a reader of the history cannot tell from a country with index
// 0.
uint32_t IndexOf(const CCountry* country) { return country ? country->GetIndex() : 0; }
}  // namespace

void CGameMessages::Post(CGameMessage message)
{
    // The oldest entry goes before the new one is added, so a full history stays at kHistoryLimit.
    // Both steps can invalidate references and iterators into History; do not hold them across a
    // post.
    if (History.size() >= kHistoryLimit)
        History.erase(History.begin());
    History.push_back(std::move(message));
}

void CGameMessages::PostSplit2(int32_t number, CCountry* country, const char* a, const char* b)
{
    // With a null country and a null b, this stores index 0 and the parts a and "", with kNullId
    // for no target.
    Post({number, IndexOf(country), {Text(a), Text(b)}, kNullId});
}

void CGameMessages::PostSplit2WithIdTarget(int32_t number, CCountry* country, const char* a, const char* b,
                                           const CObjectId& target)
{
    Post({number, IndexOf(country), {Text(a), Text(b)}, target});
}

void CGameMessages::PostSplit3WithIdTarget(int32_t number, CCountry* country, const char* a1, const char* a2,
                                           const char* a3, const CObjectId& target)
{
    Post({number, IndexOf(country), {Text(a1), Text(a2), Text(a3)}, target});
}

void CGameMessages::PostSplit3(int32_t number, CCountry* country, const char* a1, const char* a2, const char* a3)
{
    Post({number, IndexOf(country), {Text(a1), Text(a2), Text(a3)}, kNullId});
}

// From here on the caller passes the country's index itself, and it is stored unchecked.
void CGameMessages::PostSplit3WithTarget(int32_t number, uint32_t country, const char* a1, const char* a2,
                                         const char* a3, const CObjectId& target)
{
    Post({number, country, {Text(a1), Text(a2), Text(a3)}, target});
}

void CGameMessages::PostSplit4WithTarget(int32_t number, uint32_t country, const char* a1, const char* a2,
                                         const char* a3, const char* a4, const CObjectId& target)
{
    Post({number, country, {Text(a1), Text(a2), Text(a3), Text(a4)}, target});
}

void CGameMessages::PostSplit5WithTarget(int32_t number, uint32_t country, const char* a1, const char* a2,
                                         const char* a3, const char* a4, const char* a5, const CObjectId& target)
{
    Post({number, country, {Text(a1), Text(a2), Text(a3), Text(a4), Text(a5)}, target});
}

void CGameMessages::Post1(int32_t number, uint32_t country, const char* a1)
{
    Post({number, country, {Text(a1)}, kNullId});
}

void CGameMessages::Post2(int32_t number, uint32_t country, const char* a1, const char* a2)
{
    Post({number, country, {Text(a1), Text(a2)}, kNullId});
}

// Stores the same record as PostSplit3 does for a country whose GetIndex gives this number.
void CGameMessages::Post3(int32_t number, uint32_t country, const char* a1, const char* a2, const char* a3)
{
    Post({number, country, {Text(a1), Text(a2), Text(a3)}, kNullId});
}

void CGameMessages::Post4(int32_t number, uint32_t country, const char* a1, const char* a2, const char* a3,
                          const char* a4)
{
    Post({number, country, {Text(a1), Text(a2), Text(a3), Text(a4)}, kNullId});
}
