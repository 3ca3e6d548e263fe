// The player's statistics ledger: the book and its pages.
#pragma once
#include "ledger/LedgerWindow.h"  // IWYU pragma: export
