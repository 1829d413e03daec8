// A descriptor's writes made on a thread of their own, so that the system's
// copy of one buffer into the file comes while the program fills the next.
// Each write's result is taken when the next is handed over, or at the end:
// a failure is thus reported one buffer later than a write of the
// program's own would find it, where the program then is.
#pragma once

#include <pthread.h>

#include <cstddef>

class WriteBehind {
 public:
  WriteBehind() = default;
  ~WriteBehind() { Stop(); }
  WriteBehind(const WriteBehind&) = delete;
  WriteBehind& operator=(const WriteBehind&) = delete;

  // Starts the thread that writes to `fd`. False when none can be made; the
  // caller then writes its buffers itself.
  bool Start(int fd);
  bool running() const { return running_; }

  // Waits until the write handed over last is done: true when it wrote all
  // its bytes, or when there was none; false with the errno value in
  // *error.
  bool Wait(int* error);

  // Hands over the n bytes at p, which must stay as they are until the next
  // Wait returns. The write before must have been waited for.
  void Hand(const char* p, size_t n);

  // Waits for the last write, without its result, and ends the thread.
  void Stop();

 private:
  static void* Run(void* self);
  void WriteHandedOver();

  int fd_ = -1;
  bool running_ = false;
  pthread_t thread_{};
  pthread_mutex_t mutex_ = PTHREAD_MUTEX_INITIALIZER;
  pthread_cond_t changed_ = PTHREAD_COND_INITIALIZER;
  // Under mutex_: the write handed over, until it is done; the last one's
  // result; and whether the thread is to end.
  const char* data_ = nullptr;
  size_t size_ = 0;
  bool pending_ = false;
  bool written_ = true;
  int error_ = 0;
  bool stop_ = false;
};
