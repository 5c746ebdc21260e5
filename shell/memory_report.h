// The memory report (F9): the largest free block before and after the
// Browser gives its page buffers back, and after it is built again.
#pragma once

namespace fvx::shell {

class Shell;

inline constexpr unsigned char kReportAttr = 0x2F;

// Close the file, write the three numbers at columns 10, 20 and 30 of the
// bottom row (row 25 on the PC's screen; a key after the second and after
// the third), and build the Browser
// again; the caller opens the file again in it. When the Browser cannot be
// built again the program ends as a failed start-up does (halt 153).
void MemoryReport(Shell& shell);

}  // namespace fvx::shell
