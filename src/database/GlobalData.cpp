#include "database/GlobalData.h"

CGlobalData GlobalData;
