// errno to DOS error numbers.
//
// The viewer's messages and statuses carry DOS numbers, so every host
// failure is translated once, here, by what the failing operation was: the
// same EIO is a read fault (30) on a read and a write fault (29) on a write,
// and a missing entry is "path not found" (3) for the directory operations.
#pragma once

#include <string>

#include "dos/dos_types.h"

namespace fvx {

enum class DosOperation { kOpen, kCreate, kRead, kWrite, kClose, kDelete, kMakeDirectory, kRemoveDirectory, kChangeDirectory };

DosError DosErrorFromErrno(int error_number, DosOperation operation);

// The DOS error of a program that could not be started (2 not found, 5 no
// access, 8 no memory, 11 not a program).
DosError DosErrorFromExecErrno(int error_number);

// What a DOS error number means, in a few words for a line on standard
// error ("file not found"); "DOS error N" for a number without a text.
std::string DosErrorText(DosError error);

}  // namespace fvx
