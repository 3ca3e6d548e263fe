// The sample world's unit database files.
#pragma once
#include <string>
#include <utility>
#include <vector>

/** (game path, text with '\n' line ends) of every unit database file. */
std::vector<std::pair<std::string, std::string>> UnitFileTexts();
