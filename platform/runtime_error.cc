/*
 * Writes the failure's text through the process's console, then exits with the failure's code.
 */
#include "platform/runtime_error.h"

#include "platform/console.h"
#include "platform/fatal.h"

void UseRunTimeErrors() { SetIoFailureHandler(EndWithRunTimeError); }

void EndWithRunTimeError(const IoFailure& failure) {
  Console::Process()->WriteLastWords(RunTimeErrorText(failure));
  EndRun(failure.code);
}
