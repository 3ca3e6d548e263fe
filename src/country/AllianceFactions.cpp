#include "country/Alliance.h"

// The base constructor's id, then the faction's own.
CAxisAlliance::CAxisAlliance()
{
    AssignNewId();
    AssignNewId();
}
CCominternAlliance::CCominternAlliance()
{
    AssignNewId();
    AssignNewId();
}
CAlliesAlliance::CAlliesAlliance()
{
    AssignNewId();
    AssignNewId();
}
