// Objects of a kind kept outside the registries (provinces, countries, the game server) are found
// through resolvers their owning subsystems install when the program starts.
#pragma once
#include <cstdint>

class CEventReceiver;
class CRegisteredReceiver;

using RegisteredResolver = CRegisteredReceiver* (*)(uint32_t id);
using PlainResolver = CEventReceiver* (*)(uint32_t id);

/** A later call for the same kind replaces the resolver. */
void SetRegisteredResolver(uint16_t kind, RegisteredResolver resolver);
void SetPlainResolver(uint16_t kind, PlainResolver resolver);
