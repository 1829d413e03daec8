// Run-time I/O failures: the ones the programs do not test for end the run at
// once with "Runtime error N at WHERE." and exit status N, as a DOS program
// of this kind does. N is one of the classic DOS numbers below.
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

// The DOS number for a system error (errno value).
int DosErrorCode(int errno_value, IoDirection direction);

// Ends the program: flushes and resets the console, writes the message and
// exits with `code`. `where` names the operation that failed.
[[noreturn]] void RunTimeError(int code, const char* where);
