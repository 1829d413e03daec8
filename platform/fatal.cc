#include "platform/fatal.h"

#include <signal.h>
#include <string.h>
#include <unistd.h>

#include <new>

namespace {

constexpr int kMaxHooks = 4;
CleanupHook* g_hooks[kMaxHooks];
volatile sig_atomic_t g_hook_count = 0;
void (*g_resume_hook)() = nullptr;
bool g_signals_handled = false;
const char* g_out_of_memory_message = "";
int g_out_of_memory_status = 1;

// The signals whose default action ends the process, leaving out SIGPIPE and
// SIGXFSZ, which are ignored, and the real-time signals, numbered apart.
constexpr int kEndingSignals[] = {
    SIGHUP,    SIGINT,  SIGQUIT, SIGILL,  SIGTRAP, SIGABRT,   SIGBUS,  SIGFPE, SIGUSR1,
    SIGSEGV,   SIGUSR2, SIGALRM, SIGTERM, SIGXCPU, SIGVTALRM, SIGPROF, SIGSYS, SIGPOLL,
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
};

// Ends the process as `sig` ends it by default, after the clean-up, so that
// a shell sees the signal in the status.
void EndBySignal(int sig) {
  RunCleanupHooks();
  signal(sig, SIG_DFL);
  raise(sig);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, sig);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  // Not reached unless the signal could not end the process.
  _exit(128 + sig);
}

void OnContinue(int) {
  if (void (*resume)() = g_resume_hook) resume();
}

void Handle(int sig, void (*handler)(int)) {
  struct sigaction action = {};
  action.sa_handler = handler;
  // The clean-up runs once, not interrupted by a second signal; a read
  // that SIGCONT interrupts goes on.
  sigfillset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(sig, &action, nullptr);
}

// A signal that the program was started with ignored (nohup, a background
// job of a shell) stays ignored: the caller asked for that.
void HandleUnlessIgnored(int sig) {
  struct sigaction old;
  if (sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) return;
  Handle(sig, EndBySignal);
}

void HandleSignals() {
  // A closed pipe must give a write error, not kill the program silently.
  // Likewise a file size limit: the run must end by its own error, which
  // removes the unfinished output.
  signal(SIGPIPE, SIG_IGN);
  signal(SIGXFSZ, SIG_IGN);
  for (int sig : kEndingSignals) HandleUnlessIgnored(sig);
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) HandleUnlessIgnored(sig);
}

// The clean-up comes first, so that the message is written on the
// terminal as the shell has it, not on a view's screen.
void EndRunOutOfMemory() {
  RunCleanupHooks();
  ssize_t ignored = write(2, g_out_of_memory_message, strlen(g_out_of_memory_message));
  (void)ignored;
  _exit(g_out_of_memory_status);
}

}  // namespace

void AddCleanupHook(CleanupHook* hook) {
  if (!g_signals_handled) {
    g_signals_handled = true;
    HandleSignals();
  }
  for (int i = 0; i < g_hook_count; ++i)
    if (g_hooks[i] == hook) return;
  if (g_hook_count == kMaxHooks) return;
  // The slot is filled before it is counted, so that a signal never finds
  // a hook half registered.
  g_hooks[g_hook_count] = hook;
  g_hook_count = g_hook_count + 1;
}

// The hooks after it move down one slot, then the count shrinks: a signal
// in between may run a moved hook twice, which a hook allows, and never
// misses one.
void RemoveCleanupHook(CleanupHook* hook) {
  for (int i = 0; i < g_hook_count; ++i) {
    if (g_hooks[i] != hook) continue;
    for (int j = i; j + 1 < g_hook_count; ++j) g_hooks[j] = g_hooks[j + 1];
    g_hook_count = g_hook_count - 1;
    return;
  }
}

void SetResumeHook(void (*resume)()) {
  g_resume_hook = resume;
  Handle(SIGCONT, OnContinue);
}

void RunCleanupHooks() {
  for (int i = g_hook_count; i-- > 0;) g_hooks[i]->CleanUp();
}

void EndRun(int status) {
  RunCleanupHooks();
  _exit(status);
}

void EndRunWhenMemoryRunsOut(const char* message, int status) {
  g_out_of_memory_message = message;
  g_out_of_memory_status = status;
  std::set_new_handler(EndRunOutOfMemory);
}
