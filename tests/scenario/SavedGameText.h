// Reading a saved game's text in tests: its top-level keys in file order.
#pragma once
#include <sstream>
#include <string>
#include <vector>

namespace qvtest {

/** The keys of the top-level statements, in file order. */
inline std::vector<std::string> TopLevelKeys(const std::string& text)
{
    std::vector<std::string> keys;
    std::istringstream in(text);
    int depth = 0;
    std::string previous;
    for (std::string word; in >> word;) {
        if (word == "{")
            ++depth;
        else if (word == "}")
            --depth;
        else if (word == "=" && depth == 0)
            keys.push_back(previous);
        previous = word;
    }
    return keys;
}

}  // namespace qvtest
