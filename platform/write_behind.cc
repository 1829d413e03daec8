/*
 * Runs one writer thread that shares a single slot with the program, under one mutex and one
 * condition variable. Hand fills the slot and sets pending_; the thread writes the bytes, stores
 * the result and clears pending_, which releases Wait. A Wait belongs between two calls of Hand,
 * as the second would overwrite the slot and the result.
 */
#include "platform/write_behind.h"

#include <signal.h>

#include <string_view>

#include "platform/write_all.h"

bool WriteBehind::Start(int fd) {
  fd_ = fd;
  stop_ = false;
  pending_ = false;
  written_ = true;
  // The thread takes no signal: their handlers, which end the run and
  // clean up after it, run on the program's own thread, as before.
  sigset_t all, old;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &old);
  running_ = pthread_create(&thread_, nullptr, &WriteBehind::Run, this) == 0;
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
  return running_;
}

void* WriteBehind::Run(void* self) {
  static_cast<WriteBehind*>(self)->WriteHandedOver();
  return nullptr;
}

void WriteBehind::WriteHandedOver() {
  pthread_mutex_lock(&mutex_);
  for (;;) {
    while (!pending_ && !stop_) pthread_cond_wait(&changed_, &mutex_);
    // Reached with nothing pending only after Stop, so a buffer handed over before Stop is still
    // written.
    if (!pending_) break;
    std::string_view bytes(data_, size_);
    pthread_mutex_unlock(&mutex_);
    int error = 0;
    bool written = WriteAll(fd_, bytes, &error);
    pthread_mutex_lock(&mutex_);
    written_ = written;
    error_ = error;
    pending_ = false;
    pthread_cond_broadcast(&changed_);
  }
  pthread_mutex_unlock(&mutex_);
}

bool WriteBehind::Wait(int* error) {
  pthread_mutex_lock(&mutex_);
  while (pending_) pthread_cond_wait(&changed_, &mutex_);
  bool written = written_;
  *error = error_;
  // A failure is given once: another Wait with no Hand between them returns true.
  written_ = true;
  pthread_mutex_unlock(&mutex_);
  return written;
}

void WriteBehind::Hand(const char* p, size_t n) {
  pthread_mutex_lock(&mutex_);
  data_ = p;
  size_ = n;
  pending_ = true;
  pthread_cond_broadcast(&changed_);
  pthread_mutex_unlock(&mutex_);
}

void WriteBehind::Stop() {
  if (!running_) return;
  pthread_mutex_lock(&mutex_);
  stop_ = true;
  pthread_cond_broadcast(&changed_);
  pthread_mutex_unlock(&mutex_);
  pthread_join(thread_, nullptr);
  running_ = false;
}
