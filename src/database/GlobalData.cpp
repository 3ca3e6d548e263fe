#include "database/GlobalData.h"

CGlobalData GlobalData;

int32_t CGlobalData::HandleEvent(CKVEvent* event)
{
    (void)event;
    return 0;
}
