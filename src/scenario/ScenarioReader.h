// Reading of scenario and saved-game files: one top-level statement at a time.
#pragma once
#include <cstdint>

class CStatementReader;

/**
 * Reads one top-level statement and handles it: -1 at the end of input, -2 after a statement it
 * rejected (reported), another value after a handled statement.
 */
int32_t ReadScenarioStatement(CStatementReader& reader);
