// The default handlers of the country's per-type event operations: not handled (0).
#include "country/Country.h"

#include "core/Log.h"
#include "units/Unit.h"

int32_t CCountry::OnExecuteEvent(CKVEvent*) { return 0; }
int32_t CCountry::ReservedHandlerA(CKVEvent*) { return 3; }
int32_t CCountry::OnCheckEcoData(CKVEvent*) { return 3; }
int32_t CCountry::OnSpyFound(CKVEvent*) { return 0; }
int32_t CCountry::OnAllowConvoyEscorts(CKVEvent*) { return 0; }
int32_t CCountry::ReservedHandlerB(CKVEvent*) { return 3; }
