#pragma once
#include "core/GameDate.h"
