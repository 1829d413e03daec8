// How KORVA and UNKORVA end on an I/O failure, as DOS programs of their kind
// do: "Runtime error N at WHERE." on the console, after what it already
// shows, and exit status N.
#pragma once

#include "platform/io_failure.h"

// Makes the run-time error the I/O-failure handler of this process.
void UseRunTimeErrors();

// The handler itself: writes the message through the console of the
// process and ends the run.
[[noreturn]] void EndWithRunTimeError(const IoFailure& failure);
