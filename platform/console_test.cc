// What the console knows of its terminal: whether the output goes to one,
// and its size, on a pseudo-terminal of a set size and through a pipe.

#include "platform/console.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <unistd.h>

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
