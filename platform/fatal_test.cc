// The clean-up of a run that ends early: the hooks registered, and only
// those, run newest first, whether the run ends by EndRun or by a signal.

#include "platform/fatal.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <string.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

// Writes its name to standard error, where a death test looks.
class NamedHook : public CleanupHook {
 public:
  explicit NamedHook(const char* name) : name_(name) {}
  void CleanUp() override {
    ssize_t ignored = write(2, name_, strlen(name_));
    (void)ignored;
  }

 private:
  const char* name_;
};

NamedHook g_a("a"), g_b("b"), g_c("c");

// Adds the hooks named in `added`, each a letter, then removes those in
// `removed`.
void Register(std::string_view added, std::string_view removed) {
  auto hook = [](char name) { return name == 'a' ? &g_a : name == 'b' ? &g_b : &g_c; };
  for (char name : added) AddCleanupHook(hook(name));
  for (char name : removed) RemoveCleanupHook(hook(name));
}

}  // namespace

TEST(FatalDeathTest, TheHooksRegisteredRunNewestFirst) {
  const struct {
    const char* added;
    const char* removed;
    const char* ran;
  } cases[] = {
      {"abc", "", "cba"}, {"aba", "", "ba"},  // once each
      {"abc", "b", "ca"}, {"abc", "c", "ba"}, {"abc", "a", "cb"},
      {"ab", "ab", ""},   {"ab", "c", "ba"},  // one never added
      {"ab", "aa", "b"},
  };
  for (const auto& c : cases) {
    EXPECT_EXIT(
        {
          Register(c.added, c.removed);
          EndRun(3);
        },
        testing::ExitedWithCode(3), std::string("^") + c.ran + "$")
        << c.added << " less " << c.removed;
  }
}

// A signal runs the clean-up, then ends the process as the signal does, so
// that the shell sees it; also after every hook has been removed again.
TEST(FatalDeathTest, ASignalRunsTheCleanupAndEndsAsItWould) {
  EXPECT_EXIT(
      {
        Register("ab", "a");
        raise(SIGTERM);
      },
      testing::KilledBySignal(SIGTERM), "^b$");
  EXPECT_EXIT(
      {
        Register("a", "a");
        raise(SIGTERM);
      },
      testing::KilledBySignal(SIGTERM), "^$");
}

// Memory that runs out runs the clean-up, then says so, and ends with the
// status given; nothing in between allocates.
TEST(FatalDeathTest, MemoryThatRunsOutRunsTheCleanupThenItsMessage) {
#ifdef __SANITIZE_ADDRESS__
  GTEST_SKIP() << "AddressSanitizer reports an allocation this large instead of failing it";
#endif
  EXPECT_EXIT(
      {
        Register("ab", "");
        EndRunWhenMemoryRunsOut("out of memory\n", 2);
        void* volatile huge = ::operator new (size_t{1} << 62);
        (void)huge;
      },
      testing::ExitedWithCode(2), "^baout of memory\n$");
}
