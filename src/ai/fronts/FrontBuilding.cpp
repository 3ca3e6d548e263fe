// The King's front building: which provinces of the country form fronts and which armies serve them.
#include "ai/AIKing.h"

void CAIKing::BuildFronts() {}
