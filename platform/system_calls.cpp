/*
 * Builds the table of real calls once; systemCalls starts as a copy of it, so a test can overwrite
 * entries and later restore them from realSystemCalls.
 */
#include "platform/system_calls.h"

#include "platform/process_group.h"

#include <sys/socket.h>
#include <unistd.h>

const SystemCalls& realSystemCalls()
{
    static const SystemCalls real = {::socketpair, ::pipe, spawnGroupLeader,
                                     ::send,       ::read, ::poll};
    return real;
}

SystemCalls& systemCalls()
{
    static SystemCalls inUse = realSystemCalls();
    return inUse;
}
