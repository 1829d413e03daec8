// The classic DOS error numbers that a run-time error reports, as "Runtime
// error N at WHERE." and as the exit status of KORVA and UNKORVA.
#pragma once

enum RunTimeErrorCode {
  kFileNotFound = 2,
  kPathNotFound = 3,
  kTooManyOpenFiles = 4,
  kAccessDenied = 5,
  kInvalidHandle = 6,
  kDiskReadError = 100,
  kDiskWriteError = 101,
  kDiskWriteProtected = 150,
  kDriveNotReady = 152,
  kHardwareFailure = 162,
};

// Whether the failed operation was reading or writing: an error the system
// gives no closer name for is then a disk read or a disk write error.
enum class IoDirection { kRead, kWrite };
