// What the console knows of its terminal: whether the output goes to one,
// and its size, on a pseudo-terminal of a set size and through a pipe; and
// how it reads keys.

#include "platform/console.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "test_helpers.h"

namespace {

// A pseudo-terminal whose screen is `columns` by `rows`; the descriptor of
// the side a program writes to, or -1.
struct Terminal {
  Terminal(int columns, int rows) {
    master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return;
    fd = open(ptsname(master), O_RDWR | O_NOCTTY);
    struct winsize size = {};
    size.ws_col = static_cast<unsigned short>(columns);
    size.ws_row = static_cast<unsigned short>(rows);
    if (fd >= 0) ioctl(fd, TIOCSWINSZ, &size);
  }
  ~Terminal() {
    if (fd >= 0) close(fd);
    if (master >= 0) close(master);
  }
  int master = -1;
  int fd = -1;
};

}  // namespace

TEST(Console, TellsWhetherItWritesToATerminalAndItsSize) {
  const struct { int columns, rows; } cases[] = {{100, 40}, {80, 25}, {0, 0}, {132, 0}};
  for (const auto& c : cases) {
    Terminal terminal(c.columns, c.rows);
    if (terminal.fd < 0) GTEST_SKIP() << "no pseudo-terminal here";
    Console console(terminal.fd, terminal.fd);
    EXPECT_TRUE(console.output_to_terminal());
    Console::Size size = console.TerminalSize();
    EXPECT_EQ(size.columns, c.columns) << c.columns << "x" << c.rows;
    EXPECT_EQ(size.rows, c.rows) << c.columns << "x" << c.rows;
  }
  // Through a pipe there is no terminal, and no size, even with the keys
  // coming from one.
  int pipe_fds[2];
  ASSERT_EQ(pipe(pipe_fds), 0);
  Terminal keys(100, 40);
  Console console(pipe_fds[1], keys.fd >= 0 ? keys.fd : pipe_fds[0]);
  EXPECT_FALSE(console.output_to_terminal());
  Console::Size size = console.TerminalSize();
  EXPECT_EQ(size.columns, 0);
  EXPECT_EQ(size.rows, 0);
  close(pipe_fds[0]);
  close(pipe_fds[1]);
}

namespace {

// The keys that ReadKey reads from `chunks`, each written `gap_ms` after
// the last, through a pipe that then ends.
std::vector<std::string> KeysRead(const std::vector<std::string>& chunks, int gap_ms) {
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) return {"no pipe"};
  std::thread typist([&] {
    for (size_t i = 0; i < chunks.size(); ++i) {
      if (i > 0) usleep(gap_ms * 1000);
      ssize_t n = write(pipe_fds[1], chunks[i].data(), chunks[i].size());
      (void)n;
    }
    close(pipe_fds[1]);
  });
  int out = open("/dev/null", O_WRONLY);
  std::vector<std::string> keys;
  {
    Console console(out, pipe_fds[0]);
    std::string key;
    while (console.ReadKey(&key)) keys.push_back(key);
  }
  typist.join();
  close(out);
  close(pipe_fds[0]);
  return keys;
}

}  // namespace

// A key is read whole: an escape sequence or a UTF-8 character whose bytes
// come together is one key; an ESC that nothing follows soon is Esc alone.
TEST(Console, ReadsEachKeyWhole) {
  using Keys = std::vector<std::string>;
  const struct {
    Keys chunks;  // written apart, with time between them for a lone Esc
    Keys keys;
  } cases[] = {
      {{"ab"}, {"a", "b"}},
      {{ESC}, {ESC}},
      {{ESC "[A" ESC "[B"}, {ESC "[A", ESC "[B"}},
      {{ESC "OPq"}, {ESC "OP", "q"}},
      {{ESC "[15~x"}, {ESC "[15~", "x"}},
      {{ESC "[1;5C"}, {ESC "[1;5C"}},
      {{ESC "[[A"}, {ESC "[[A"}},  // the Linux console's F1
      {{ESC "x"}, {ESC "x"}},      // Alt-x
      {{ESC ESC "[A"}, {ESC, ESC "[A"}},
      {{"\xc3\xa9z\xe2\x94\x80"}, {"\xc3\xa9", "z", "\xe2\x94\x80"}},
      {{"\xc3"
        "a"},
       {"\xc3", "a"}},  // no UTF-8: a byte each
      {{"\xc3"}, {"\xc3"}},
      // Bytes that come apart are keys apart.
      {{ESC, "[A"}, {ESC, "[", "A"}},
      {{ESC "[", "A"}, {ESC "[", "A"}},
      {{"\xc3", "\xa9"}, {"\xc3", "\xa9"}},
  };
  for (const auto& c : cases) {
    std::string typed;
    for (const std::string& chunk : c.chunks) typed += chunk + " | ";
    EXPECT_EQ(KeysRead(c.chunks, 200), c.keys) << Hex(typed);
  }
}

// Polled after the end of input, no key comes and the whole time is waited.
TEST(Console, APollAfterTheEndWaitsItsTime) {
  int pipe_fds[2];
  ASSERT_EQ(pipe(pipe_fds), 0);
  close(pipe_fds[1]);
  int out = open("/dev/null", O_WRONLY);
  Console console(out, pipe_fds[0]);
  std::string key;
  for (int poll = 0; poll < 2; ++poll) {
    auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(console.PollKey(100, &key));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100)) << poll;
  }
  close(out);
  close(pipe_fds[0]);
}
