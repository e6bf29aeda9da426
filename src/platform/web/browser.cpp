/*
 * Carries calls from C++ into the page in two layers: short JavaScript bodies defined with EM_JS,
 * and typed C++ functions that convert arguments and results around them. Only numbers and
 * addresses in the module's memory cross between the two, so text goes over as UTF-8 bytes which
 * the script side decodes. Results bigger than one number come back through out pointers or a
 * malloc'd buffer that the C++ side copies and frees. Nothing is kept here between calls.
 */
#include "platform/web/browser.hpp"

#include <emscripten.h>

#include <cstdlib>

// Each call forwards to the page's script object ZP (web/page.js), which shares this module's
// scope.
// clang-format off
EM_JS(double, zp_monotonic_ms, (), { return performance.now(); });
// A double because milliseconds since 1970 overflow a 32-bit int, while a double holds them
// exactly.
EM_JS(double, zp_wall_ms, (), { return Date.now(); });
// Pointers arrive as byte addresses; HEAP32 is indexed in 4-byte ints, hence the shift by 2
// (address 64 is index 16).
EM_JS(void, zp_canvas_pixels, (int* w, int* h), {
  HEAP32[w >> 2] = ZP.canvas.width;
  HEAP32[h >> 2] = ZP.canvas.height;
});
// Fills four consecutive ints in the order top, right, bottom, left; | 0 drops fractions and turns
// a missing value into 0.
EM_JS(void, zp_safe_insets, (int* out), {
  var v = ZP.safeInsets();
  for (var i = 0; i < 4; ++i) HEAP32[(out >> 2) + i] = v[i] | 0;
});
// The page's canvas covers the window: a client point in its backing pixels.
EM_JS(void, zp_client_to_backing, (double cx, double cy, double* x, double* y), {
  var c = ZP.canvas, r = c.getBoundingClientRect();
  HEAPF64[x >> 3] = r.width > 0 ? (cx - r.left) * c.width / r.width : 0;
  HEAPF64[y >> 3] = r.height > 0 ? (cy - r.top) * c.height / r.height : 0;
});
EM_JS(void, zp_name_art, (int slot, const char* name), { ZP.nameArt(slot, UTF8ToString(name)); });
// The byte count bounds the decoding, so the text needs no terminator.
EM_JS(void, zp_name_text, (int slot, const char* text, int bytes), {
  ZP.nameText(slot, UTF8ToString(text, bytes));
});
EM_JS(void, zp_forget_texts, (), { ZP.forgetTexts(); });
// The commands are not copied here: the page gets their index in 8-byte doubles and reads them
// from the module's memory.
EM_JS(int, zp_draw_frame, (const double* cmds, int count, double walkMs), {
  return ZP.drawFrame(cmds >> 3, count, walkMs) ? 1 : 0;
});
EM_JS(int, zp_art_pending, (), { return ZP.artPending(); });
EM_JS(void, zp_ahead_art, (const double* list, int count), { ZP.aheadArt(list >> 3, count); });
EM_JS(char*, zp_folder_art, (), {
  var v = ZP.folderArt();
  var n = lengthBytesUTF8(v) + 1;
  var p = _malloc(n);
  stringToUTF8(v, p, n);
  return p;
});
// A missing key returns a null pointer, while a stored empty string returns a one-byte buffer, so
// the two stay distinct. lengthBytesUTF8 leaves out the terminator, hence the + 1.
EM_JS(char*, zp_storage_get, (const char* key), {
  var v = ZP.storageGet(UTF8ToString(key));
  if (v === null) return 0;
  var n = lengthBytesUTF8(v) + 1;
  var p = _malloc(n);
  stringToUTF8(v, p, n);
  return p;
});
EM_JS(int, zp_storage_set, (const char* key, const char* value, int bytes), {
  return ZP.storageSet(UTF8ToString(key), UTF8ToString(value, bytes)) ? 1 : 0;
});
EM_JS(void, zp_storage_remove, (const char* key), { ZP.storageRemove(UTF8ToString(key)); });
EM_JS(void, zp_storage_trouble, (), { ZP.storageTrouble(); });
EM_JS(int, zp_audio_rate, (), { return ZP.audioRate(); });
EM_JS(int, zp_audio_running, (), { return ZP.audioRunning() ? 1 : 0; });
EM_JS(void, zp_audio_suspend, (int suspend), { ZP.audioSuspend(suspend !== 0); });
EM_JS(void, zp_open_link, (const char* url), { ZP.openLink(UTF8ToString(url)); });
EM_JS(void, zp_toggle_full_screen, (), { ZP.toggleFullScreen(); });
EM_JS(void, zp_show_ended, (), { ZP.showEnded(); });
EM_JS(void, zp_report, (const char* line), { console.warn('zestrel: ' + UTF8ToString(line)); });
EM_JS(void, zp_vibrate, (int ms), { ZP.vibrate(ms); });
EM_JS(void, zp_keep_awake, (int awake), { ZP.keepAwake(awake !== 0); });
// clang-format on

namespace zestrel::platform::web::browser {

double monotonicMs() {
  return zp_monotonic_ms();
}

std::int64_t wallClockMs() {
  return static_cast<std::int64_t>(zp_wall_ms());
}

void canvasPixels(int& w, int& h) {
  zp_canvas_pixels(&w, &h);
}

void safeInsets(int& top, int& right, int& bottom, int& left) {
  int v[4] = {0, 0, 0, 0};
  zp_safe_insets(v);
  top = v[0];
  right = v[1];
  bottom = v[2];
  left = v[3];
}

// Subtracts the canvas's corner, then scales by backing size over shown size: with left 10, shown
// width 960 and backing width 1920, clientX 490 gives 960. A canvas shown with no width or height
// gives 0 on that axis instead of dividing by zero.
void clientToBacking(double clientX, double clientY, double& x, double& y) {
  zp_client_to_backing(clientX, clientY, &x, &y);
}

void nameArt(int slot, const std::string& artId) {
  zp_name_art(slot, artId.c_str());
}

void nameText(int slot, const std::string& text) {
  zp_name_text(slot, text.data(), static_cast<int>(text.size()));
}

void forgetTexts() {
  zp_forget_texts();
}

bool drawFrame(const double* commands, std::size_t count, double walkMs) {
  return zp_draw_frame(commands, static_cast<int>(count), walkMs) != 0;
}

int artPending() {
  return zp_art_pending();
}

void aheadArt(const double* requests, std::size_t count) {
  zp_ahead_art(requests, static_cast<int>(count));
}

std::string folderArt() {
  char* p = zp_folder_art();
  // Copy before freeing: the buffer came from the module's own malloc, so std::free is its match.
  std::string v(p);
  std::free(p);
  return v;
}

std::optional<std::string> storageGet(const std::string& key) {
  char* p = zp_storage_get(key.c_str());
  if (p == nullptr) return std::nullopt;
  std::string v(p);
  std::free(p);
  return v;
}

bool storageSet(const std::string& key, const std::string& value) {
  return zp_storage_set(key.c_str(), value.data(), static_cast<int>(value.size())) != 0;
}

void storageRemove(const std::string& key) {
  zp_storage_remove(key.c_str());
}

void storageTrouble() {
  zp_storage_trouble();
}

int audioRate() {
  return zp_audio_rate();
}

bool audioRunning() {
  return zp_audio_running() != 0;
}

void audioSuspend(bool suspend) {
  zp_audio_suspend(suspend ? 1 : 0);
}

void openLink(const std::string& url) {
  zp_open_link(url.c_str());
}

void toggleFullScreen() {
  zp_toggle_full_screen();
}

void showEnded() {
  zp_show_ended();
}

void report(const std::string& line) {
  zp_report(line.c_str());
}

void vibrate(int ms) {
  zp_vibrate(ms);
}

void keepAwake(bool awake) {
  zp_keep_awake(awake ? 1 : 0);
}

}  // namespace zestrel::platform::web::browser
