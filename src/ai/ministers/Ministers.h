// The King's ministers of country management: created and started with the King.
#pragma once

class CAIKing;

/** Production, research and economy ministers become the King's children and start. */
void StartCountryMinisters(CAIKing* king);
