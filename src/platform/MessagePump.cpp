#include "platform/MessagePump.h"

namespace plat {
namespace {
void NoWindow() {}
}  // namespace

void (*PumpOneMessage)() = NoWindow;

}  // namespace plat
