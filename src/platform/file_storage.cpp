// FileStorage: one JSON document per store name, replaced atomically, read defensively.
#include <cstdio>
#include <cstdlib>
#include <system_error>

#include "platform/file_ops.hpp"
#include "platform/safe_files.hpp"
#include "platform/store.hpp"

namespace zestrel::platform {

namespace {

// A store name becomes a file name: nothing that could point outside the folder.
bool validName(const std::string& name) {
  // A refused name ends the call before any path is built: load and inspect return an empty
  // record, save and keepAside return false.
  if (name.empty() || name == ".") return false;
  if (name.find("..") != std::string::npos) return false;
  for (char c : name) {
    // A NUL would end the C string the system calls take, cutting off the rest of the name and its
    // ".json".
    if (c == '/' || c == '\\' || c == '\0') return false;
  }
  return true;
}

std::string reason(int err) {
  return std::generic_category().message(err);
}

/// Reads a save file: a failed operation is tried once more before it counts.
FileText readSave(FileOps& ops, const std::string& path) {
  FileText f = readRegularFile(ops, path, kMaxRecordBytes);
  // Only `failed` earns the second read; a missing file or unusable content is taken at the first
  // answer.
  if (f.kind == FileText::failed) f = readRegularFile(ops, path, kMaxRecordBytes);
  return f;
}

}  // namespace

FileStorage::FileStorage(std::string dir) : FileStorage(std::move(dir), posixFileOps()) {}

FileStorage::FileStorage(std::string dir, FileOps& ops)
    : dir_(std::move(dir)), ops_(&ops), report_([](const std::string& line) {
        std::fprintf(stderr, "zestrel: %s\n", line.c_str());
      }) {}

// Joins without checking: dir_ "/data" and name "scores" give "/data/scores.json". load, save and
// inspect run validName first.
std::string FileStorage::pathFor(const std::string& name) const {
  return dir_ + "/" + name + ".json";
}

std::string FileStorage::defaultDataDir() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // A relative XDG_DATA_HOME is passed over in favour of HOME, since it would make the folder
  // depend on the working directory.
  if (xdg != nullptr && xdg[0] == '/') return std::string(xdg) + "/Orvalin/Zestrel";
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] != '\0')
    return std::string(home) + "/.local/share/Orvalin/Zestrel";
  return "zestrel-data";
}

// Reports the first failure of a run and stays silent on later ones, whatever their reason, until
// a save succeeds and clears failing_.
void FileStorage::saveFailed(const std::string& why) {
  if (failing_) return;
  failing_ = true;
  report_("cannot save in " + dir_ + ": " + why);
}

void FileStorage::report(const std::string& name, const std::string& line) {
  report_(pathFor(name) + ": " + line);
}

// Only marks the name; the copy is made by the next save. A load clears the mark, so call this
// after loading.
bool FileStorage::keepAside(const std::string& name) {
  if (!validName(name)) return false;
  keepPending_.insert(name);
  return true;
}

// A look without consequences for later calls: blocked_, keepPending_ and the dropped values stay
// as they are, and nothing is moved or reported. Missing, unreadable and unparsable files all give
// an empty record.
Record FileStorage::inspect(const std::string& name) {
  if (!validName(name)) return {};
  FileText f = readSave(*ops_, pathFor(name));
  if (f.kind != FileText::ok) return {};
  auto r = recordFromJson(f.text);
  return r ? std::move(*r) : Record{};
}

Record FileStorage::load(const std::string& name) {
  if (!validName(name)) return {};
  keepPending_.erase(name);
  setDropped(name, {});
  removeStaleTemps(*ops_, dir_, name + ".json");
  const std::string path = pathFor(name);
  FileText f = readSave(*ops_, path);
  if (f.kind == FileText::missing) {
    blocked_.erase(name);
    return {};
  }
  if (f.kind == FileText::ok) {
    std::vector<DroppedValue> dropped;
    auto r = recordFromJson(f.text, &dropped);
    if (r) {
      blocked_.erase(name);
      // The next save would erase the values the parse dropped, so it must first keep a copy. Test
      // before the next line moves the list away.
      if (!dropped.empty()) keepPending_.insert(name);
      setDropped(name, std::move(dropped));
      return std::move(*r);
    }
    // Falls through to the move below, together with the other unusable kinds, which bring their
    // own reason.
    f.why = "not a record";
  } else if (f.kind == FileText::failed) {
    // The disk failed us, not the file: leave it as it is, and do not write over what could
    // not be read. The next start reads it again.
    blocked_[name] = Block::unread;
    report_(path + " cannot be read (" + f.why + "); it is left as it is and not saved over");
    return {};
  }
  std::string aside;
  int err = 0;
  // The outcome decides what save may do: once the path is free the block is lifted, while
  // Block::damaged makes save try the move again.
  switch (moveAside(*ops_, path, &aside, err)) {
    case Aside::moved:
      blocked_.erase(name);
      report_(path + " cannot be read (" + f.why + "); kept as " + baseName(aside) +
              ", starting afresh");
      break;
    case Aside::missing:
      blocked_.erase(name);
      break;
    case Aside::failed:
      blocked_[name] = Block::damaged;
      report_(path + " cannot be read (" + f.why + ") nor moved aside (" + reason(err) +
              "); it is not saved over");
      break;
  }
  return {};
}

bool FileStorage::save(const std::string& name, const Record& r) {
  if (!validName(name)) return false;
  const std::string path = pathFor(name);
  int err = 0;
  std::string aside;
  if (auto it = blocked_.find(name); it != blocked_.end()) {
    // No move is tried here, as the content may be sound; saving stays refused until a later load
    // gets a different answer.
    if (it->second == Block::unread) {
      saveFailed(path + " could not be read and is not saved over");
      return false;
    }
    // The damaged file loaded earlier is still in the way: move it aside first.
    switch (moveAside(*ops_, path, &aside, err)) {
      case Aside::moved:
        report_(path + " could not be read; kept as " + baseName(aside));
        [[fallthrough]];
      case Aside::missing:
        blocked_.erase(it);
        break;
      case Aside::failed:
        saveFailed("cannot move aside the unreadable " + path + ": " + reason(err));
        return false;
    }
  }
  // Compact: the text a load reads back, within the bound a load reads.
  const std::string data = recordToJson(r);
  // Exactly kMaxRecordBytes still passes, the same limit readSave gives its reads.
  if (data.size() > kMaxRecordBytes) {
    saveFailed("the record would take " + std::to_string(data.size()) + " bytes, " +
               tooBigReason(kMaxRecordBytes) + ", and would not load again");
    return false;
  }
  if ((err = makeFolders(*ops_, dir_)) != 0) {
    saveFailed(reason(err));
    return false;
  }
  // The copy comes before the replacement, and failing to make it stops the save. The mark is
  // erased only after success, so a failed copy is tried again next time.
  if (keepPending_.count(name) > 0) {
    bool already = false;
    if (!keepCopyAside(*ops_, path, kMaxRecordBytes, &aside, &already, err)) {
      saveFailed("cannot keep " + path + " aside: " + reason(err));
      return false;
    }
    keepPending_.erase(name);
    if (already) {
      report_("replacing " + path + ", kept as " + baseName(aside) + " before");
    } else if (!aside.empty()) {
      report_("kept " + path + " as " + baseName(aside) + " before replacing it");
    }
  }
  if ((err = replaceFile(*ops_, dir_, path, data)) != 0) {
    saveFailed(reason(err));
    return false;
  }
  // failing_ covers the whole folder, so a successful save of any name ends the run, reports it
  // once and lets saveFailed speak again.
  if (failing_) {
    failing_ = false;
    report_("saving in " + dir_ + " works again");
  }
  return true;
}

}  // namespace zestrel::platform
