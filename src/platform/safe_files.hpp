#pragma once
// The defences of every file the game keeps (the saved record, the settings file), in one place:
//
// - reading: only a regular file (a symlink to one is followed), opened without blocking and
//   checked again after opening (a FIFO or a device swapped in is never read), of a bounded size;
// - replacing: the new bytes go to <file>.tmp-<pid> beside it, created exclusively and never
//   through a link (a name planted there is removed, not followed), fsynced, renamed over the
//   file, and the folder fsynced: a crash at any point leaves the old or the new file whole;
// - keeping aside: a file that cannot be used is renamed to <file>.damaged-<n>, or a copy of it
//   is kept under that name before it is replaced, n the smallest free number; a copy is never
//   made twice of the same bytes, and nothing under such a name is ever replaced.
//
// Every call goes through a FileOps, so tests can make any operation fail or stop dead.
#include <string>

#include "platform/file_ops.hpp"

namespace zestrel::platform {

/// What reading a file came to.
struct FileText {
  enum Kind {
    ok,        ///< text holds the whole file
    missing,   ///< no file of that name
    unusable,  ///< it is not something to read (not a regular file, a link to nothing, too big)
    failed,    ///< an operation failed (permission, I/O error): the file may be fine
  } kind = ok;
  std::string text;
  std::string why;  ///< unusable or failed: the reason, for a message
};

/// Reads path when it is a regular file of at most maxBytes (see above).
FileText readRegularFile(FileOps& ops, const std::string& path, std::size_t maxBytes);

/// "bigger than 16 MiB" for 16 << 20: the reason a file past the bound is not read.
std::string tooBigReason(std::size_t maxBytes);

/// Replaces path (a file in dir) with data, atomically (see above). Returns 0, or the errno of the
/// operation that failed; the old file is then as it was and no temp file is left.
int replaceFile(FileOps& ops, const std::string& dir, const std::string& path,
                const std::string& data);

/// Removes the temp files of the file named fileName in dir that no process writes any more:
/// those of processes no longer running, and this process's own (left by an earlier process of
/// the same pid: no replace of this process runs while its owner loads).
void removeStaleTemps(FileOps& ops, const std::string& dir, const std::string& fileName);

enum class Aside { moved, missing, failed };
/// Renames path to the first free <path>.damaged-<n>; *asideName is that name. err: the errno
/// when it failed.
Aside moveAside(FileOps& ops, const std::string& path, std::string* asideName, int& err);

/// Keeps the bytes of path under the first free <path>.damaged-<n> (a hard link, or a copy where
/// there are none) unless one of those names already holds the same bytes: then *asideName is
/// that one and *already is set. Nothing to keep (no file) is a success with *asideName empty.
/// maxBytes bounds what is read to copy or compare. Returns false with err on failure.
bool keepCopyAside(FileOps& ops, const std::string& path, std::size_t maxBytes,
                   std::string* asideName, bool* already, int& err);

/// Makes dir and the folders above it as needed. Returns 0 or the errno.
int makeFolders(FileOps& ops, const std::string& dir);

/// The last part of a path: "save.json.damaged-1" of "/data/save.json.damaged-1".
std::string baseName(const std::string& path);

}  // namespace zestrel::platform
