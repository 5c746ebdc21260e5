// Where fvx finds fvx-command and pkunzip: beside itself (the build tree)
// or in ../libexec/fvx from its own directory (an installed tree).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "dos/dos_spawn.h"
#include "tests/support/temp_dir.h"

namespace fvx::test {
namespace {

namespace fs = std::filesystem;

// Builds throwaway trees and compares the path FindHelperProgram answers with the one each tree
// should give. Every case starts from a fresh TempDir, so a helper left by an earlier case cannot
// be found, and the lookup gets the tree's bin directory as the program's own. MakeProgram creates
// the parent directories first, since an ofstream does not, and sets the mode itself, because a
// newly written file has no execute bit.
void MakeProgram(const fs::path& path, bool executable) {
  fs::create_directories(path.parent_path());
  std::ofstream(path) << "#!/bin/sh\n";
  fs::permissions(path, executable ? fs::perms::owner_all : fs::perms::owner_read | fs::perms::owner_write);
}

TEST(HelperLookupTest, BesideTheProgramThenInItsLibexecDirectory) {
  struct Case {
    const char* what;
    bool beside, beside_executable, installed;
    const char* expected;  // relative to the tree; "" none
  };
  const Case cases[] = {
      {"the build tree", true, true, false, "bin/pkunzip"},
      {"an installed tree", false, false, true, "bin/../libexec/fvx/pkunzip"},
      {"both: the one beside wins", true, true, true, "bin/pkunzip"},
      {"a file beside that cannot run is passed over", true, false, true, "bin/../libexec/fvx/pkunzip"},
      {"neither", false, false, false, ""},
  };
  for (const Case& c : cases) {
    TempDir tree("fvx-helper-lookup");
    const fs::path root = tree.Path();
    fs::create_directories(root / "bin");
    if (c.beside) MakeProgram(root / "bin/pkunzip", c.beside_executable);
    if (c.installed) MakeProgram(root / "libexec/fvx/pkunzip", true);
    // The answer is compared as text, so the installed path keeps its ".." unresolved: the root
    // followed by bin/../libexec/fvx/pkunzip.
    const std::string expected = *c.expected == '\0' ? "" : (root / c.expected).string();
    EXPECT_EQ(FindHelperProgram("pkunzip", (root / "bin").string()), expected) << c.what;
  }
}

TEST(HelperLookupTest, ADirectoryOfTheHelpersNameIsNoProgram) {
  TempDir tree("fvx-helper-lookup");
  // A directory normally carries execute bits too, so a lookup that tested only those would take
  // this one.
  fs::create_directories(tree.Path() / "bin/pkunzip");
  EXPECT_EQ(FindHelperProgram("pkunzip", (tree.Path() / "bin").string()), "");
}

}  // namespace
}  // namespace fvx::test
