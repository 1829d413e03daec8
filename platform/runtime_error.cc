#include "platform/runtime_error.h"

#include <errno.h>

#include "platform/console.h"
#include "platform/output_file.h"

int DosErrorCode(int errno_value, IoDirection direction) {
  switch (errno_value) {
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
    default: return direction == IoDirection::kRead ? kDiskReadError : kDiskWriteError;
  }
}

void RunTimeError(int code, const char* where) {
  DiscardOutputFile();
  Console::Process()->EndWithRunTimeError(code, where);
}
