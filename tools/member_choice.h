// Which member of an archive a pkunzip MEMBER argument names, and whether
// the file it would create is one DOS could hold.
//
// The viewer's member list keeps only the first 12 characters of a name,
// so a MEMBER of 12 characters that equals no member's last component
// stands for the one member whose last component begins with it; two such
// members make the name ambiguous and nothing is chosen. The output file
// is named after MEMBER in upper case, so MEMBER must be a name DOS can
// hold: no device, no wildcard, none of the characters DOS refuses.
#pragma once

#include <string>
#include <vector>

#include "tools/zip_central_directory.h"

namespace pkunzip {

// Not empty, not "." or "..", no control byte, none of
// * ? < > | " ; , = + [ ] :, and not a device name (NUL, CON, PRN, AUX,
// CLOCK$, COM1-COM9, LPT1-LPT9) with or without an extension. `name` is
// upper case.
bool IsValidDosName(const std::string& name);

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

// The member `wanted` (upper case, without a path) names: the first plain
// file whose last component equals it ignoring case, else, for a `wanted`
// of 12 characters, the only member whose last component begins with it.
MemberChoice ChooseMember(const std::vector<ZipEntry>& entries, const std::string& wanted);

}  // namespace pkunzip
