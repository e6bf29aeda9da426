// libFuzzer target over the store's reader: any bytes, as a JSON text and as a save file.
//
// - recordFromJson never crashes, hangs or hits undefined behaviour; nothing is listed as
//   dropped when the text is damaged.
// - a record it reads is written and read back the same, with nothing dropped.
// - FileStorage::load on a file of those bytes gives the same record and leaves the file as it
//   is; when the bytes are damaged it gives nothing and keeps them, byte for byte, as
//   <name>.json.damaged-1.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/store.hpp"

namespace {

namespace fs = std::filesystem;
using zestrel::platform::FileStorage;
using zestrel::platform::Record;

#define CHECK(cond)                                                                 \
  do {                                                                              \
    if (!(cond)) {                                                                  \
      std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond); \
      std::abort();                                                                 \
    }                                                                               \
  } while (false)

bool sameRecord(const Record& a, const Record& b) {
  if (a.size() != b.size()) return false;
  for (const auto& [key, value] : b) {
    auto it = a.find(key);
    if (it == a.end() || !zestrel::platform::sameValue(it->second, value)) return false;
  }
  return true;
}

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

fs::path& folder() {
  static fs::path dir;
  return dir;
}

void removeFolder() {
  std::error_code ec;
  fs::remove_all(folder(), ec);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::string tmpl = (fs::temp_directory_path() / "zestrel-fuzz-XXXXXX").string();
  CHECK(::mkdtemp(tmpl.data()) != nullptr);
  folder() = tmpl;
  std::atexit(removeFolder);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> dropped;
  const auto record = zestrel::platform::recordFromJson(text, &dropped);
  if (record) {
    for (bool pretty : {false, true}) {
      std::vector<std::string> again;
      const auto back = zestrel::platform::recordFromJson(
          zestrel::platform::recordToJson(*record, pretty), &again);
      CHECK(back.has_value());
      CHECK(again.empty());
      CHECK(sameRecord(*back, *record));
    }
  } else {
    CHECK(dropped.empty());
  }

  const fs::path file = folder() / "save.json";
  const fs::path aside = folder() / "save.json.damaged-1";
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    CHECK(out.good());
  }
  FileStorage storage(folder().string());
  storage.setReporter([](const std::string&) {});
  const Record loaded = storage.load("save");
  if (record) {
    CHECK(sameRecord(loaded, *record));
    CHECK(slurp(file) == text);
    CHECK(!fs::exists(aside));
  } else {
    CHECK(loaded.empty());
    CHECK(!fs::exists(file));
    CHECK(slurp(aside) == text);
  }
  std::error_code ec;
  fs::remove(file, ec);
  fs::remove(aside, ec);
  return 0;
}
