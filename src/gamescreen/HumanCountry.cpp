#include "gamescreen/HumanCountry.h"

CHumanCountry* HumanCountry = nullptr;
