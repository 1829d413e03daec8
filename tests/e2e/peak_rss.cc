// peak_rss PROGRAM ARGS...: runs PROGRAM and writes its peak resident set
// size in KiB, in decimal, to descriptor 3; then ends as PROGRAM ended.
//
// note [peak RSS]: a forked child starts with a copy of its parent's page
// table, and the kernel counts that copy into the child's peak (ru_maxrss),
// across exec too. Forked from the test process, a program of 2 MiB would
// report the test's few MiB. This process is small, so the program it forks
// reports what it used itself.
//
// Under AddressSanitizer, freed memory waits in a quarantine of up to 256
// MiB before it is used again, and the peak counts it: a program that frees
// as much as it allocates would seem to grow with its input, and with any
// quarantine at all, by as much as the quarantine holds once it is full.
// The program measured keeps none.

#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

int main(int argc, char** argv) {
  if (argc < 2) return 127;
  pid_t pid = fork();
  if (pid == 0) {
    // A test that kills this process on a hang takes the program along.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    close(3);
#ifdef __SANITIZE_ADDRESS__
    std::string options = "quarantine_size_mb=0:thread_local_quarantine_size_kb=0";
    if (const char* given = getenv("ASAN_OPTIONS")) options = std::string(given) + ":" + options;
    setenv("ASAN_OPTIONS", options.c_str(), 1);
#endif
    execv(argv[1], argv + 1);
    _exit(127);
  }
  int raw;
  struct rusage usage;
  if (pid < 0 || wait4(pid, &raw, 0, &usage) != pid) return 127;
  dprintf(3, "%ld", usage.ru_maxrss);
  if (WIFSIGNALED(raw)) {
    signal(WTERMSIG(raw), SIG_DFL);
    raise(WTERMSIG(raw));
  }
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : 127;
}
