// The sample world's leader files: the list file and one file per country with a land, a naval
// and an air leader.
#pragma once
#include <string>
#include <utility>
#include <vector>

/** (game path, text with '\n' line ends) of the leader list and each country's leader file. */
std::vector<std::pair<std::string, std::string>> LeaderFileTexts(const std::vector<std::string>& tags);
