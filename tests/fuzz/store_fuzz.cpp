// libFuzzer target over the readers of the files the game keeps: any bytes, as a JSON text and
// as a save file, and as a settings text and a settings file.
//
// - recordFromJson never crashes, hangs or hits undefined behaviour; nothing is listed as
//   dropped when the text is damaged.
// - a record it reads is written and read back the same, with nothing dropped.
// - FileStorage::load on a file of those bytes gives the same record and leaves the file as it
//   is; when the bytes are damaged it gives nothing and keeps them, byte for byte, as
//   <name>.json.damaged-1.
// - the game loaded from the record is valid: cash on whole cents from 0 to the bound, a credit
//   value the unlocks offer, counts not negative, trophy and shop states 1 or 2, shop levels in
//   their ranges; what it saves loads back with nothing damaged; and the record with the values
//   in use put in place of the damaged ones (the repair the next save makes) loads clean.
// - the settings reader never crashes or hangs; setting a key gives that key the value and
//   leaves every other key's value and every line that is not "key = value" as it was;
//   ConfigFile on a file of those bytes reads what the text says and leaves the file alone (or,
//   past its bound, moves it aside whole), and a change it writes reads back.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/lib/config.hpp"
#include "platform/file_ops.hpp"
#include "platform/store.hpp"
#include "rules/shop.hpp"
#include "rules/tables.hpp"
#include "state/save_codec.hpp"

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

void checkLoadedGame(const Record& record) {
  using namespace zestrel;
  state::GameState g;
  const state::Decoded loaded = state::decode(record, g);
  CHECK(g.bank.cash >= rules::Cents(0) && g.bank.cash <= rules::kMaxCash);
  const int credit = rules::creditValueIndex(g.bank.creditValue);
  CHECK(credit >= 0);
  CHECK(credit < 4 || credit == 11 ||
        g.shop.levels.creditUnlocks[static_cast<std::size_t>(credit - 4)]);
  const auto& st = g.stats;
  for (std::int64_t n :
       {st.wins, st.losses, st.streak[0], st.streak[1], st.winStreak, st.lossStreak,
        st.bonusesPlayed, st.freeSpinsWon, st.bestFreeSpinWin, st.bestBonusWin, st.bestOverallWin})
    CHECK(n >= 0);
  for (rules::Cents c : {st.totalWon, st.totalLost})
    CHECK(c >= rules::Cents(0) && c <= rules::kMaxCash);
  for (rules::Cents c : st.bestWin) CHECK(c >= rules::Cents(0) && c <= rules::kMaxCash);
  for (auto v : g.trophies.symbol) CHECK(v == 1 || v == 2);
  for (auto v : g.trophies.progress) CHECK(v == 1 || v == 2);
  for (auto v : g.shop.items) CHECK(v == 1 || v == 2);
  // Every level between none and what the whole shop gives (random-bonus points 3 and 4 reach 2).
  const auto& l = g.shop.levels;
  const auto top = rules::levelsThrough(rules::kShopItems - 1);
  CHECK(l.symbols.wilds >= 0 && l.symbols.wilds <= top.symbols.wilds);
  CHECK(l.symbols.freeSpins >= 0 && l.symbols.freeSpins <= top.symbols.freeSpins);
  CHECK(l.symbols.bonuses >= 0 && l.symbols.bonuses <= top.symbols.bonuses);
  CHECK(l.extraFreeSpins >= 0 && l.extraFreeSpins <= top.extraFreeSpins);
  for (std::size_t i = 0; i < 2; ++i) CHECK(l.wildReel[i] >= 0 && l.wildReel[i] <= top.wildReel[i]);
  for (std::size_t i = 0; i < 2; ++i) CHECK(l.respin[i] >= 0 && l.respin[i] <= top.respin[i]);
  for (std::size_t i = 0; i < 4; ++i)
    CHECK(l.randomBonus[i] >= 0 && l.randomBonus[i] <= top.randomBonus[i]);
  CHECK(l.randomBonus[4] == 2 && l.randomBonusOn);
  CHECK(g.daily.consecutive >= 0 && g.daily.consecutive < 5);
  // A loaded game saves a record that loads back clean and the same.
  Record saved;
  for (auto& [k, v] : state::encode(g)) saved[k] = v;
  state::GameState back;
  const auto again = state::decode(saved, back);
  CHECK(again.damaged.empty());
  CHECK(back.bank.cash == g.bank.cash && back.bank.creditValue == g.bank.creditValue);
  CHECK(back.shop.items == g.shop.items && back.trophies.symbol == g.trophies.symbol);
  // The repair: the values in use in place of the damaged ones.
  Record repaired = record;
  for (auto& [k, v] : state::valuesInUse(g, loaded.damaged)) repaired[k] = v;
  state::GameState fixed;
  CHECK(state::decode(repaired, fixed).damaged.empty());
  CHECK(fixed.bank.cash == g.bank.cash && fixed.daily.consecutive == g.daily.consecutive);
}

// The real file operations without the syncs, which cost a disk flush each and change nothing a
// reader sees.
class NoSyncOps final : public zestrel::platform::FileOps {
 public:
  int open(const std::string& p, int flags, mode_t mode) override {
    return real().open(p, flags, mode);
  }
  ssize_t read(int fd, void* b, std::size_t n) override { return real().read(fd, b, n); }
  ssize_t write(int fd, const void* b, std::size_t n) override { return real().write(fd, b, n); }
  int fstat(int fd, struct ::stat* st) override { return real().fstat(fd, st); }
  int fsync(int) override { return 0; }
  int close(int fd) override { return real().close(fd); }
  int stat(const std::string& p, struct ::stat* st, bool follow) override {
    return real().stat(p, st, follow);
  }
  int rename(const std::string& a, const std::string& b) override { return real().rename(a, b); }
  int renameNoReplace(const std::string& a, const std::string& b) override {
    return real().renameNoReplace(a, b);
  }
  int link(const std::string& a, const std::string& b) override { return real().link(a, b); }
  int unlink(const std::string& p) override { return real().unlink(p); }
  int mkdir(const std::string& p, mode_t mode) override { return real().mkdir(p, mode); }
  int syncDir(const std::string&) override { return 0; }
  int listDir(const std::string& d, std::vector<std::string>& names) override {
    return real().listDir(d, names);
  }

 private:
  static zestrel::platform::FileOps& real() { return zestrel::platform::posixFileOps(); }
};

void checkSettings(const std::string& text) {
  using zestrel::app::ConfigFile;
  using zestrel::app::configValue;
  static const char* const kKeys[] = {"music_volume", "banner_ad_unit"};
  const auto unusable = zestrel::app::unusableLines(text);
  std::size_t malformed = 0;
  for (const auto& u : unusable) {
    CHECK(u.number >= 1);
    malformed += u.key.empty() ? 1 : 0;
  }
  auto countMalformed = [](const std::string& t) {
    std::size_t n = 0;
    for (const auto& u : zestrel::app::unusableLines(t)) n += u.key.empty() ? 1 : 0;
    return n;
  };
  for (const char* key : kKeys) {
    const std::string set = zestrel::app::withConfigValue(text, key, "42");
    CHECK(configValue(set, key) == std::optional<std::string>("42"));
    for (const char* other : kKeys)
      if (std::string(other) != key) CHECK(configValue(set, other) == configValue(text, other));
    CHECK(countMalformed(set) == malformed);
  }

  const fs::path file = folder() / "zestrel.cfg";
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    CHECK(out.good());
  }
  static NoSyncOps ops;
  ConfigFile config(folder().string(), ops, [](const std::string&) {});
  const bool fits = text.size() <= ConfigFile::kMaxBytes;
  for (const char* key : kKeys)
    CHECK(config.get(key) == (fits ? configValue(text, key) : std::nullopt));
  CHECK(fits ? slurp(file) == text : slurp(folder() / "zestrel.cfg.damaged-1") == text);
  config.set("music_volume", "7");
  const std::string written = slurp(file);
  CHECK(configValue(written, "music_volume") == std::optional<std::string>("7"));
  if (fits) CHECK(configValue(written, "banner_ad_unit") == configValue(text, "banner_ad_unit"));
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(folder(), ec))
    if (e.path().filename().string().rfind("zestrel.cfg", 0) == 0) fs::remove(e.path(), ec);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Every input writes, renames and removes a few files: in memory (/dev/shm) unless TMPDIR says
  // otherwise, a few times faster than on a disk's file system.
  std::error_code ec;
  const fs::path base = std::getenv("TMPDIR") == nullptr && ::access("/dev/shm", W_OK) == 0
                            ? fs::path("/dev/shm")
                            : fs::temp_directory_path(ec);
  std::string tmpl = (base / "zestrel-fuzz-XXXXXX").string();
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
    checkLoadedGame(*record);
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
  checkSettings(text);
  return 0;
}
