/*
 * Defines the one session pointer, null until a session is created.
 */
#include "net/NetworkSession.h"

CNetworkSession* NetworkSession = nullptr;
