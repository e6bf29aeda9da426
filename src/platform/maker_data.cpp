/*
 * Turns the maker's JSON file into a MakerData, dropping what does not pass the checks. Loading
 * reads the whole file and hands the text to the parser, which filters each link through
 * isSafeLink. Failures raise no error here: the caller gets whatever fields were filled so far, or
 * empty data.
 */
#include "platform/maker_data.hpp"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string_view>

namespace zestrel::platform {

bool isSafeLink(const std::string& url) {
  static constexpr std::string_view kScheme = "https://";
  if (url.size() <= kScheme.size() || url.compare(0, kScheme.size(), kScheme) != 0) return false;
  for (unsigned char c : url) {
    if (c <= 0x20 || c == 0x7F) return false;  // spaces and control characters
  }
  // The host runs up to the first slash, question mark or hash, or to the end of the text. A port
  // or user info therefore stays in it and fails the character check below: a host part of a.b:80
  // stops at the colon.
  const std::size_t end = url.find_first_of("/?#", kScheme.size());
  const std::string_view host(url.data() + kScheme.size(),
                              (end == std::string::npos ? url.size() : end) - kScheme.size());
  if (host.empty() || host.front() == '.' || host.front() == '-' || host.back() == '.' ||
      host.back() == '-') {
    return false;
  }
  for (char c : host) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    c == '.' || c == '-';
    if (!ok) return false;
  }
  return host.find("..") == std::string_view::npos;
}

namespace {

// A value of the wrong type counts as missing, so a number given as a name drops that app.
std::string textOf(const nlohmann::json& j, const char* key) {
  auto it = j.find(key);
  return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

MakerData parseMakerData(const std::string& text) {
  MakerData data;
  const auto j = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false,
                                       /*ignore_comments=*/true);
  // With exceptions off, malformed text gives a discarded value, which is not an object either.
  if (!j.is_object()) return data;
  const std::string social = textOf(j, "socialPage");
  if (isSafeLink(social)) data.socialPage = social;
  auto apps = j.find("apps");
  if (apps == j.end() || !apps->is_array()) return data;
  for (const auto& a : *apps) {
    if (!a.is_object()) continue;
    MakerApp app{textOf(a, "name"), textOf(a, "picture"), textOf(a, "link"), textOf(a, "tagline")};
    if (app.name.empty() || !isSafeLink(app.link)) continue;
    data.apps.push_back(std::move(app));
  }
  return data;
}

MakerData loadMakerData(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  std::ostringstream text;
  text << in.rdbuf();
  return parseMakerData(text.str());
}

}  // namespace zestrel::platform
