/*
 * Turns an errno value and a direction into a DOS code, packs them with the operation and the file
 * name, and passes the result to one process-wide handler. IoFailed derives the code and goes on
 * through IoFailedWithCode, which takes it ready made; neither returns, since Report ends the run
 * after a handler that does. The two text functions only build the message and leave the writing
 * to the handler.
 */
#include "platform/io_failure.h"

#include <errno.h>
#include <string.h>
#include <unistd.h>

#include "base/printable.h"
#include "platform/fatal.h"

namespace {

void WriteRunTimeErrorToStandardError(const IoFailure& failure) {
  std::string text = RunTimeErrorText(failure) + "\n";
  // The result is dropped: the run is ending, and a message that cannot be written must not change
  // its status.
  ssize_t ignored = write(2, text.data(), text.size());
  (void)ignored;
  EndRun(failure.code);
}

IoFailureHandler g_handler = WriteRunTimeErrorToStandardError;

[[noreturn]] void Report(const IoFailure& failure) {
  g_handler(failure);
  // A handler that returns has not ended the run; it must end all the same.
  EndRun(failure.code);
}

}  // namespace

void SetIoFailureHandler(IoFailureHandler handler) {
  // Null puts the default back, so Report never calls a null pointer.
  g_handler = handler ? handler : WriteRunTimeErrorToStandardError;
}

void IoFailed(int system_error, IoDirection direction, const char* where, std::string_view file) {
  IoFailedWithCode(DosErrorCode(system_error, direction), system_error, direction, where, file);
}

void IoFailedWithCode(int code, int system_error, IoDirection direction, const char* where,
                      std::string_view file) {
  IoFailure failure;
  failure.code = code;
  failure.system_error = system_error;
  failure.direction = direction;
  failure.where = where;
  // Only a view: a handler that keeps the failure past its call must copy the name.
  failure.file = file;
  Report(failure);
}

int DosErrorCode(int system_error, IoDirection direction) {
  switch (system_error) {
    case ENOENT: return kFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return kPathNotFound;
    case EMFILE:
    case ENFILE: return kTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EISDIR:
    case ETXTBSY:
    case EEXIST: return kAccessDenied;
    case EBADF: return kInvalidHandle;
    case EROFS: return kDiskWriteProtected;
    case ENXIO:
    case ENODEV: return kDriveNotReady;
    case ENOSPC:
    case EFBIG:
    case EDQUOT:
    case EPIPE: return kDiskWriteError;
    // An unlisted error such as EIO becomes 100 for a read and 101 for a write.
    default: return direction == IoDirection::kRead ? kDiskReadError : kDiskWriteError;
  }
}

std::string RunTimeErrorText(const IoFailure& failure) {
  return "Runtime error " + std::to_string(failure.code) + " at " + failure.where + ".";
}

std::string ToolErrorText(std::string_view program, const IoFailure& failure) {
  std::string text(program);
  text += ": ";
  if (!failure.file.empty())
    text += Printable(failure.file);
  else
    text += failure.direction == IoDirection::kRead ? "standard input" : "standard output";
  text += failure.direction == IoDirection::kRead ? ": cannot read: " : ": cannot write: ";
  if (failure.system_error != 0)
    text += strerror(failure.system_error);
  else
    text += "run-time error " + std::to_string(failure.code);
  return text;
}
