#include "map/Building.h"

CBuilding EmptyBuilding;
