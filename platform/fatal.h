// Ending a run from anywhere, however it ends: clean-up that must happen
// then (the terminal back out of raw mode, an unfinished output file
// removed) registers itself here, and the signal handlers and EndRun run it.
// Depends on nothing, so that the deepest reader can stop the program.
//
// Every signal whose default action ends the process runs the clean-up and
// then ends it as that signal would, so that the caller sees the signal; an
// abort (an exception nothing catches, such as std::bad_alloc in a program
// that does not end its run when memory runs out) is one of them. SIGPIPE
// and SIGXFSZ are ignored instead, so that a write fails with an error that
// the run ends by. A signal ignored when the program starts stays ignored.
#pragma once

// Clean-up that a run that ends early must do.
class CleanupHook {
 public:
  // Must be safe in a signal handler, and safe to run more than once.
  virtual void CleanUp() = 0;

 protected:
  ~CleanupHook() = default;
};

// Registers `hook` (at most a few, each once) until it is removed and, on
// the first call, installs the handlers of the signals that end the
// program. The hook must live until it is removed.
void AddCleanupHook(CleanupHook* hook);

// Takes `hook` out of the clean-up, if it is in it.
void RemoveCleanupHook(CleanupHook* hook);

// Runs `resume` whenever the process goes on after a stop (SIGCONT): the
// shell may have changed the terminal meanwhile. Safe in a signal handler.
void SetResumeHook(void (*resume)());

// Runs the clean-up hooks, newest first.
void RunCleanupHooks();

// Runs the clean-up hooks and ends the process with `status`, without
// flushing anything: what must be written is written before.
[[noreturn]] void EndRun(int status);

// Makes memory that runs out (an allocation that finds none) end the run:
// the clean-up, then `message` on standard error, then `status`. `message`
// must live as long as the process: nothing is allocated then.
void EndRunWhenMemoryRunsOut(const char* message, int status);
