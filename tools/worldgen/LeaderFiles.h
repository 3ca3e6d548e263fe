// The sample world's leader files: the list file and one file per country with a land, a naval
// and an air leader.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

/** The first of country `index`'s three leader ids (general, admiral, air marshal): 5000 + 10 per
 *  country, past the second country's ranked leaders (5950 to 5959), so every id is given once. */
int32_t LeaderIdBase(int32_t index);

/** (game path, text with '\n' line ends) of the leader list and each country's leader file. */
std::vector<std::pair<std::string, std::string>> LeaderFileTexts(const std::vector<std::string>& tags);
