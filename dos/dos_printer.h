// The printer device behind PRN and LPT1-LPT3, for the file handles.
//
// The printer is whatever FVX_PRINTER names, else a pipe into lpr. Either
// may stop taking bytes (a device that is off, a pipe nobody drains), so the
// descriptor is kept non-blocking and every write waits for room with a
// limit: a printer that takes nothing for the stall limit is not ready, as
// a DOS printer that stays busy is. The wait is cut into slices of 100 ms,
// and after each the halt check that the UI layer registered runs, so a
// terminating signal ends the program during a long print too.
#pragma once

#include <chrono>
#include <cstdint>

#include "dos/dos_types.h"

namespace fvx {

// Opens the printer for writing: the descriptor (non-blocking) and the
// spooler's pid (-1 for FVX_PRINTER). Any failure is "not ready" (152).
DosError OpenPrinter(int& fd, int& pid);

// Writes all `count` bytes; 152 when no byte went out for `stall_limit`.
// SIGPIPE is held back, so a spooler that went away is a write fault.
DosError WritePrinter(int fd, const void* buffer, std::uint32_t count, std::uint32_t& written,
                      std::chrono::milliseconds stall_limit);

// Runs the halt check, if one is registered (see SetHaltCheck in dos.h).
void RunHaltCheck();

}  // namespace fvx
