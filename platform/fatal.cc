#include "platform/fatal.h"

#include <signal.h>
#include <unistd.h>

#include <initializer_list>

namespace {

constexpr int kMaxHooks = 4;
CleanupHook g_hooks[kMaxHooks];
volatile sig_atomic_t g_hook_count = 0;

void OnInterrupt(int sig) {
  RunCleanupHooks();
  signal(sig, SIG_DFL);
  raise(sig);
}

void HandleSignals() {
  // A closed pipe must give a write error, not kill the program silently.
  // Likewise a file size limit: the run must end by its own error, which
  // removes the unfinished output.
  signal(SIGPIPE, SIG_IGN);
  signal(SIGXFSZ, SIG_IGN);
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) signal(sig, OnInterrupt);
}

}  // namespace

void AddCleanupHook(CleanupHook hook) {
  if (g_hook_count == 0) HandleSignals();
  for (int i = 0; i < g_hook_count; ++i)
    if (g_hooks[i] == hook) return;
  if (g_hook_count == kMaxHooks) return;
  g_hooks[g_hook_count] = hook;
  g_hook_count = g_hook_count + 1;
}

void RunCleanupHooks() {
  for (int i = g_hook_count; i-- > 0;) g_hooks[i]();
}

void EndRun(int status) {
  RunCleanupHooks();
  _exit(status);
}
