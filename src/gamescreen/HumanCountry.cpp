#include "gamescreen/HumanCountry.h"

CHumanCountry* HumanPlayer = nullptr;
