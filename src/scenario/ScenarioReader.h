// Scenario and saved-game files: the top-level reader and the saved-game writer.
#pragma once
#include <cstdint>
#include <vector>

class CStatementReader;

/** One top-level statement: -1 at the end of input, -2 after an error, else 0 or the block reader's result. */
int32_t ReadScenarioFile(CStatementReader& reader);
/** Just after the block's opening brace; 0 or -2. */
int32_t ReadCountryBlock(CStatementReader& reader);
int32_t ReadProvinceBlock(CStatementReader& reader);
/** 0 on success, nonzero when a write failed. */
int32_t WriteSavedGame(CStatementReader& writer);
/** The countries a scenario or saved game makes (its country blocks, its includes followed as the
 *  reader follows them), in the order first met, and with `selectable` the countries its header
 *  offers the players; false when a file cannot be read whole. Reads nothing into the game. */
bool ListScenarioCountries(const char* path, std::vector<uint32_t>& ids, std::vector<uint32_t>* selectable = nullptr);
/** Logs every province whose owner and controller do not fit it. */
void ValidateScenarioProvinces();
