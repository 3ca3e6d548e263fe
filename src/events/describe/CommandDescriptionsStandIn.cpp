// Until the command texts come: the command's type number, so windows and tooltips show a line.
#include <cstdio>

#include "events/EventCommand.h"
#include "events/describe/CommandDescriptions.h"

void DescribeEventCommand(const CEventCommand& command, char* out, size_t capacity)
{
    if (!out || capacity == 0)
        return;
    std::snprintf(out, capacity, "Command %d", static_cast<int>(command.type));
}
