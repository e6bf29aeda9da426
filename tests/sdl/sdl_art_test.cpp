// The art on disk against its catalogue in docs/ART.md: every art id listed there has a folder with
// exactly its frames, every frame has the listed viewBox, uses only what the SVG loader draws, and
// paints something when the loader rasterises it the way the renderer does.
#include <SDL_image.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "platform/sdl/art_cache.hpp"
#include "sdl_fixture.hpp"

namespace zestrel::platform::sdl::testing {
namespace {

namespace fs = std::filesystem;

// Reads the table in docs/ART.md into a map from art id to size and frame count, then holds the
// art folders against it. One row may stand for many ids, so its pattern goes through expand()
// first, which has a test of its own. The folder test compares names in both directions; the frame
// test reads each listed SVG, checks its text, and rasterises it to see that some pixel is
// painted.
struct Listed {
  int w = 0, h = 0, frames = 0;
};

// A file that cannot be opened gives an empty string rather than an error; the callers notice it
// as a missing viewBox or an empty catalogue.
std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

/// Expands the first "{01..12}" range or "{a,b,c}" list of a pattern, then the rest.
std::vector<std::string> expand(const std::string& pattern) {
  std::size_t open = pattern.find('{');
  // Ends the recursion: text without a brace stands for itself, and so does the empty text after a
  // last group.
  if (open == std::string::npos) return {pattern};
  std::size_t close = pattern.find('}', open);
  std::string body = pattern.substr(open + 1, close - open - 1);
  std::vector<std::string> parts;
  std::size_t dots = body.find("..");
  if (dots != std::string::npos) {
    const std::string lo = body.substr(0, dots);
    const int from = std::stoi(lo), to = std::stoi(body.substr(dots + 2));
    for (int i = from; i <= to; ++i) {
      std::string n = std::to_string(i);
      // Pads with zeros to the width of the lower bound: "01..12" gives 01 to 12, while "9..10"
      // gives 9 and 10. The size test keeps the unsigned subtraction from wrapping when the number
      // is the longer one.
      parts.push_back(std::string(lo.size() > n.size() ? lo.size() - n.size() : 0, '0') + n);
    }
  } else {
    std::stringstream s(body);
    for (std::string item; std::getline(s, item, ',');) parts.push_back(item);
  }
  std::vector<std::string> out;
  for (const std::string& p : parts) {
    // The rest of the pattern is expanded for each part, so the first group varies slowest:
    // "t_{9..10}{a,b}" gives both names with 9 before those with 10.
    for (std::string rest : expand(pattern.substr(close + 1)))
      out.push_back(pattern.substr(0, open) + p + rest);
  }
  return out;
}

/// The catalogue rows: "| `id` | W x H | N | ... |".
std::map<std::string, Listed> catalogue() {
  const std::string doc =
      readFile(fs::path(ZESTREL_SOURCE_ASSET_DIR).parent_path() / "docs" / "ART.md");
  const std::regex row(R"(^\| `([^`]+)` \| (\d+) x (\d+) \| (\d+) \|)");
  std::map<std::string, Listed> out;
  std::stringstream lines(doc);
  for (std::string line; std::getline(lines, line);) {
    std::smatch m;
    // Headings, rules and prose do not match the row pattern and are passed over.
    if (!std::regex_search(line, m, row)) continue;
    // Every id of a pattern gets the row's size and frame count; an id listed twice keeps the
    // values of the later row.
    for (const std::string& id : expand(m[1]))
      out[id] = {std::stoi(m[2]), std::stoi(m[3]), std::stoi(m[4])};
  }
  return out;
}

fs::path artDir() {
  return fs::path(ZESTREL_SOURCE_ASSET_DIR) / "art";
}

TEST(SdlArtCatalogue, PatternsExpandToEveryId) {
  EXPECT_EQ(expand("line{01..03}"), (std::vector<std::string>{"line01", "line02", "line03"}));
  EXPECT_EQ(expand("t_{9..10}{a,b}"), (std::vector<std::string>{"t_9a", "t_9b", "t_10a", "t_10b"}));
  EXPECT_EQ(expand("plain"), std::vector<std::string>{"plain"});
}

TEST(SdlArtCatalogue, ListsEveryArtFolderWithExactlyItsFrames) {
  const auto listed = catalogue();
  // Stops here when the table was not read, as an empty catalogue would otherwise report every
  // folder as unlisted.
  ASSERT_GT(listed.size(), 100u) << "the catalogue table of docs/ART.md was not found";
  std::set<std::string> folders;
  for (const auto& entry : fs::directory_iterator(artDir())) {
    const std::string id = entry.path().filename().string();
    folders.insert(id);
    auto it = listed.find(id);
    if (it == listed.end()) {
      ADD_FAILURE() << id << " is not in the catalogue";
      continue;
    }
    // Comparing whole sets catches a missing frame and a stray file alike; with 2 frames the
    // folder must hold 1.svg and 2.svg and nothing else.
    std::set<std::string> files, frames;
    for (const auto& f : fs::directory_iterator(entry.path()))
      files.insert(f.path().filename().string());
    for (int n = 1; n <= it->second.frames; ++n) frames.insert(std::to_string(n) + ".svg");
    EXPECT_EQ(files, frames) << id;
  }
  // The other direction: the loop above sees just the folders that exist.
  for (const auto& [id, l] : listed) EXPECT_TRUE(folders.count(id)) << id << " has no folder";
}

TEST(SdlArtCatalogue, EveryFrameHasItsViewBoxAndPaintsWithTheLoader) {
  // The raw string needs its own delimiter because the pattern itself contains a closing
  // parenthesis followed by a quote.
  const std::regex viewBox(R"re(<svg[^>]*\sviewBox="0 0 ([\d.]+) ([\d.]+)")re");
  // What the loader ignores; art that relied on it would draw wrong or not at all.
  const char* unsupported[] = {"<text", "<use",     "<filter", "filter=", "<mask",
                               "mask=", "<pattern", "<image",  "<style",  "<clipPath"};
  for (const auto& [id, l] : catalogue()) {
    for (int n = 1; n <= l.frames; ++n) {
      const fs::path file = artDir() / id / (std::to_string(n) + ".svg");
      const std::string svg = readFile(file);
      std::smatch m;
      if (!std::regex_search(svg, m, viewBox)) {
        ADD_FAILURE() << file << " has no viewBox \"0 0 W H\"";
        continue;
      }
      EXPECT_EQ(std::stod(m[1]), l.w) << file;
      EXPECT_EQ(std::stod(m[2]), l.h) << file;
      for (const char* bad : unsupported)
        EXPECT_EQ(svg.find(bad), std::string::npos) << file << " uses " << bad;
      // Rasterised as the renderer does it, at half size to keep the test quick.
      const int w = std::max(8, l.w / 2), h = std::max(8, l.h / 2);
      const std::string sized = svgSizedTo(svg, w, h);
      // The stream reads straight from the memory of sized, which must therefore outlive it. The
      // SVG call leaves the stream open, so it is closed here whether or not loading worked.
      SDL_RWops* rw = SDL_RWFromConstMem(sized.data(), static_cast<int>(sized.size()));
      SDL_Surface* raw = IMG_LoadSizedSVG_RW(rw, w, h);
      SDL_RWclose(rw);
      if (raw == nullptr) {
        ADD_FAILURE() << file << ": " << IMG_GetError();
        continue;
      }
      // A known format puts alpha in the top eight bits of each pixel, which the count below
      // relies on.
      SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
      SDL_FreeSurface(raw);
      ASSERT_NE(s, nullptr);
      EXPECT_EQ(s->w, w) << file;
      long painted = 0;
      for (int y = 0; y < s->h; ++y) {
        // Rows are found by pitch, in bytes, because a surface may pad its rows beyond width times
        // four.
        const auto* px =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) painted += (px[x] >> 24) != 0;
      }
      SDL_FreeSurface(s);
      EXPECT_GT(painted, 0) << file << " draws nothing";
    }
  }
}

}  // namespace
}  // namespace zestrel::platform::sdl::testing
