// Memory a command has freed, given back to the system before the command needs more.
#ifndef QARVEL_TOOL_FREED_MEMORY_H
#define QARVEL_TOOL_FREED_MEMORY_H

namespace qarvel::tool {

// A document freed on one thread leaves its pages with that thread's part of the C library's
// heap, where the others' allocations do not reach them; glibc gives them back to the system.
// Elsewhere it does nothing.
void GiveBackFreedMemory();

}  // namespace qarvel::tool

#endif  // QARVEL_TOOL_FREED_MEMORY_H
