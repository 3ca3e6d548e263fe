// The one rule a deal or an agreement offer must pass, whoever makes it: the deal dialog before it
// sends, the computer's trade code, and the host when the request arrives.
#pragma once
#include <cstdint>

class CCountry;
struct CDiplomaticOffer;

/** The largest amount of one good in an offer. */
inline constexpr float kTradeOfferGoodCap = 5000.0f;

/** Null when the proposer may offer this block to the target with the action (18 a deal, 21 an
 *  agreement), else why not: each list's entries distinct and real (a province of the giving side,
 *  a known technology, a division the giving side holds), every amount a number within the cap,
 *  and trade allowed between the two now. */
const char* TradeOfferFault(CCountry& proposer, uint32_t target, uint32_t action, const CDiplomaticOffer& offer);
