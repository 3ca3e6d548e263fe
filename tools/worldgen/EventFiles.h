// The sample world's scripted events: an events file that includes a second one.
#pragma once
#include <string>
#include <utility>
#include <vector>

/** (game path, text with '\n' line ends) of the events files. */
std::vector<std::pair<std::string, std::string>> EventFileTexts();
/** (key, text) of the event window's condition lines, rows of config\new_text.csv. */
std::vector<std::pair<std::string, std::string>> TriggerTextRows();
