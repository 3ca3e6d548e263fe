// The sample world's government files: the ideology matrix, the policy effects, the minister
// personalities, one minister file per country and their texts.
#pragma once
#include <string>
#include <utility>
#include <vector>

/** (game path, text with '\n' line ends) of every government file for the given country tags. */
std::vector<std::pair<std::string, std::string>> GovernmentFileTexts(const std::vector<std::string>& tags);
