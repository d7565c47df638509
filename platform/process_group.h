#pragma once

#include <sys/types.h>

// The shell that runs a job's commands lives in a process group of its own, so that it and
// every tool it starts can be ended together, and none of them outlives the program.

// Starts the program at path as the leader of a new process group, with standard input and
// output on inputFd and outputFd, standard error shared with ours, no blocked signals and the
// usual signals at their default action. Where the host allows (Linux), the leader is killed as
// soon as this program dies, however it dies. Answers its pid, or -1 with errno set.
pid_t spawnGroupLeader(const char* path, char* const argv[], char* const envp[], int inputFd,
                       int outputFd);

// Kills every process of the group that leader leads and reaps the leader; returns when no
// process of the group is left, so that none can still be writing. (Linux: the program takes in
// the group's orphans while the group lives and reaps them here. Elsewhere: waits up to two
// seconds for them to go.) Answers the leader's wait status.
int endProcessGroup(pid_t leader);
