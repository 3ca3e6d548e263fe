// What the peace conference fills a proposal from: one party's choice of side and provinces.
#pragma once
#include <cstdint>

#include "core/LinkedList.h"

class CAlliance;
class CPeace;
class CProvince;
class CWar;
class CWarSide;

/** One party of a conference: the country that speaks, for itself (mode 1) or for its side (0). */
struct CPeaceChoice {
    uint32_t country = 0;
    int32_t mode = 0;
    CAlliance* side = nullptr;
    /** The side's score records in the war. */
    CWarSide* scores = nullptr;
};

/** The choice's side becomes the war side its country fights on: the attackers when it is one of them. */
void GetWarSideOf(CPeaceChoice& choice, CWar* war);
/** Who receives the province: its controller when the whole side speaks and holds it, else the country. */
uint32_t GetNewOwnerForProvince(const CPeaceChoice& choice, const CProvince* province);
/** A new list, the caller's, of the country's provinces that may still be demanded. */
CLinkedList<uint32_t>* GetAvailableDemandProvinces(const CPeace* proposal, const CPeaceChoice& choice);
