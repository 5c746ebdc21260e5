// Which member of an archive a pkunzip MEMBER argument names, and whether
// the file it would create is one DOS could hold.
//
// The viewer names a member by its position (where its local header
// begins), so names that several members share never decide; MEMBER must
// then be that member's name as the viewer lists it, its last component
// cut to 12 characters. Without a position, MEMBER is matched against the
// members' last components: a member of exactly that name first, else the
// one equal to it ignoring case (two such are a tie nothing breaks, and
// nothing is chosen), else, for a MEMBER of 12 characters (the most the
// viewer's list keeps), the one member whose last component begins with
// it. Case is the viewer's: a-z and the code page 437 small letters that
// have a capital there, one rule on both sides.
//
// The output file is named after MEMBER in upper case, so MEMBER must be
// a name DOS can hold: no device, no wildcard, none of the characters DOS
// refuses, no "." at its end.
#pragma once

#include <string>
#include <vector>

#include "tools/zip_central_directory.h"

namespace pkunzip {

// Not empty, not ending in "." or a blank, not beginning with a blank, no
// control byte, none of * ? < > | " ; , = + [ ] :, and not a device name
// (NUL, CON, PRN, AUX, CLOCK$, COM1-COM9, LPT1-LPT9) with or without an
// extension. `name` is upper case.
bool IsValidDosName(const std::string& name);

// The name the viewer lists a member under: its last component, cut to 12.
std::string ListedName(const ZipEntry& entry);

// A member's last component: the text after its last "/", and after its
// last "\" too when the archive entry was made on DOS or Windows (the
// central directory's host byte), where "\" separates directories; a
// directory member's trailing separator does not count.
std::string StoredBaseName(const ZipEntry& entry);

struct MemberChoice {
  enum class Result { kChosen, kNotFound, kAmbiguous, kNotPlainFile, kStoredTwice };
  Result result = Result::kNotFound;
  const ZipEntry* entry = nullptr;  // when kChosen
};

// The member `member` (as given, without a path) names, as described above.
MemberChoice ChooseMember(const std::vector<ZipEntry>& entries, const std::string& member);
// The member whose local header begins at `position`, provided `member` is
// its listed name (ignoring case); kNotFound otherwise.
MemberChoice ChooseMemberAt(const std::vector<ZipEntry>& entries, std::uint64_t position,
                            const std::string& member);

}  // namespace pkunzip
