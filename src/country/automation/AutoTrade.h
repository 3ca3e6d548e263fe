// The computer's trade proposal passes over weighing its partners where nothing can be taken.
#pragma once
#include <cstdint>

/** Clear, every proposal weighs its partners. With QV_TRADE_OFFER_CHECK set in the environment each
 *  pass that does not is run dry in full as well, and the program stops if it would send. */
extern bool TradeOfferSkips;
/** The proposals that weighed no partner (for the tests). */
extern uint64_t TradeOffersUnscored;
