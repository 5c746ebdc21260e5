// errno to DOS error numbers, by operation; see dos_errors.h.
#include "dos/dos_errors.h"

#include <cerrno>

#include "dos/dos.h"

namespace fvx {

namespace {

// Decides only how ENOENT reads. kDelete is not in the set, so deleting a missing file gives file
// not found, while removing a missing directory gives path not found.
bool IsDirectoryOperation(DosOperation op) {
  return op == DosOperation::kMakeDirectory || op == DosOperation::kRemoveDirectory ||
         op == DosOperation::kChangeDirectory;
}

// kClose counts as a write because a host may report a delayed write failure only at close.
// kCreate does not count, so a full disk met while creating an entry becomes a general failure,
// not disk full.
bool IsWriteOperation(DosOperation op) {
  return op == DosOperation::kWrite || op == DosOperation::kClose;
}

struct ErrorText {
  DosError error;
  const char* text;
};

constexpr ErrorText kErrorTexts[] = {
    {doserr::kFileNotFound, "file not found"},
    {doserr::kPathNotFound, "path not found"},
    {doserr::kTooManyOpenFiles, "too many open files"},
    {doserr::kAccessDenied, "access denied"},
    {doserr::kInvalidHandle, "invalid handle"},
    {doserr::kInsufficientMemory, "insufficient memory"},
    {doserr::kBadEnvironment, "bad environment"},
    {doserr::kBadFormat, "bad format"},
    {doserr::kInvalidDrive, "invalid drive"},
    {doserr::kCurrentDirectory, "the current directory"},
    {doserr::kNoMoreFiles, "no more files"},
    {doserr::kWriteProtected, "write protected"},
    {doserr::kWriteFault, "write fault"},
    {doserr::kReadFault, "read fault"},
    {doserr::kGeneralFailure, "general failure"},
    {doserr::kDiskFull, "disk full"},
    {doserr::kNotReady, "device not ready"},
};

}  // namespace

std::string DosErrorText(DosError error) {
  for (const ErrorText& entry : kErrorTexts) {
    if (entry.error == error) return entry.text;
  }
  // kOk and kInvalidName have no row in the table, so they are reported by number.
  return "DOS error " + std::to_string(error);
}

// The operation matters only for ENOENT, EIO, ENOSPC and EDQUOT. Callers must pass errno before
// another call can change it.
DosError DosErrorFromErrno(int error_number, DosOperation op) {
  switch (error_number) {
    case 0:
      return doserr::kOk;
    case ENOENT:
      // For the directory operations the missing entry is a directory on
      // the way (or the directory itself), which DOS calls path not found.
      return IsDirectoryOperation(op) ? doserr::kPathNotFound : doserr::kFileNotFound;
    case ENOTDIR:
      return doserr::kPathNotFound;
    case EACCES:
    case EPERM:
    case EISDIR:
    // If an entry appears between the lookup in MakeDirectory and its mkdir, EEXIST gives the same
    // access denied as the earlier check.
    case EEXIST:
    case ENOTEMPTY:
    case EBUSY:
      return doserr::kAccessDenied;
    case EMFILE:
    case ENFILE:
      return doserr::kTooManyOpenFiles;
    case EBADF:
      return doserr::kInvalidHandle;
    case EROFS:
      return doserr::kWriteProtected;
    // Every operation other than write and close gets the read fault, directory calls included.
    case EIO:
      return IsWriteOperation(op) ? doserr::kWriteFault : doserr::kReadFault;
    case ENOSPC:
    case EDQUOT:
      // The run-time reports a write cut short for lack of room as 101.
      return IsWriteOperation(op) ? doserr::kDiskFull : doserr::kGeneralFailure;
    default:
      return doserr::kGeneralFailure;
  }
}

// Zero has no case here, so unlike DosErrorFromErrno it yields a general failure; call this only
// after a failed start.
DosError DosErrorFromExecErrno(int error_number) {
  switch (error_number) {
    // The host also gives ENOENT when a script exists but its interpreter does not.
    case ENOENT:
      return doserr::kFileNotFound;
    case ENOTDIR:
      return doserr::kPathNotFound;
    case EACCES:
    case EPERM:
    case EISDIR:
      return doserr::kAccessDenied;
    case ENOMEM:
      return doserr::kInsufficientMemory;
    case E2BIG:
      return doserr::kBadEnvironment;
    case ENOEXEC:
      return doserr::kBadFormat;
    case EMFILE:
    case ENFILE:
      return doserr::kTooManyOpenFiles;
    default:
      return doserr::kGeneralFailure;
  }
}

}  // namespace fvx
