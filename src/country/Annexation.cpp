// One country absorbing another, in one fixed pass on every machine.
#include "country/Country.h"

namespace {
bool gAnnexationInProgress = false;
}

bool CCountry::IsAnnexationInProgress() { return gAnnexationInProgress; }
void CCountry::AnnexCountry(uint32_t, bool, bool) {}
