// The names in a host directory that is open on a descriptor: what is
// listed there before entries are taken, replaced or removed through that
// descriptor (openat, unlinkat), so that nothing is looked up by path.
#pragma once

#include <string>
#include <vector>

namespace fvx {

// The names in the directory open on `dir_fd`, "." and ".." left out, from
// its first entry whatever was listed of it before; empty when it cannot
// be listed. `dir_fd` stays open.
std::vector<std::string> EntryNames(int dir_fd);

}  // namespace fvx
