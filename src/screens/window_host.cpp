/*
 * Keeps one window open at a time and routes presses to it. gotoMenu and goTo pass the chosen
 * window to open, which closes the others, shows the first page and sets p_ and pt_, the page and
 * count that all windows share. turnPage then moves p_ within that range, and closeWindow hides
 * the window and settles who holds the machine's input.
 */
#include "screens/window_host.hpp"

#include "platform/maker_data.hpp"

namespace zestrel::screens {

WindowHost::WindowHost(fx::Sounds& sounds, machine::MachineFlow& flow, platform::LinkOpener& links,
                       std::string socialPage)
    : sounds_(sounds), flow_(flow), links_(links), socialPage_(std::move(socialPage)) {}

// The host keeps a bare pointer, so the window must outlive its use here. Of two equal captions,
// goTo opens the one added first.
void WindowHost::add(Window& window, std::string caption) {
  windows_.emplace_back(&window, std::move(caption));
}

Window* WindowHost::openWindow() const {
  for (const auto& [w, caption] : windows_)
    if (w->isOpen()) return w;
  return nullptr;
}

void WindowHost::gotoMenu() {
  if (menu_ == nullptr) return;
  sounds_.playBtn();
  flow_.releaseInput();
  open(*menu_);
}

void WindowHost::goTo(const platform::Element& pressed) {
  flow_.saveGame();
  if (pressed.name == "paysBtn") {
    if (pays_ == nullptr) return;
    sounds_.playBtn();
    open(*pays_);
    return;
  }
  const auto* label = pressed.find("textBox");
  const std::string text = label != nullptr ? label->text() : pressed.text();
  if (text == "EXIT") {
    flow_.exitApp();
    return;
  }
  for (const auto& [w, caption] : windows_) {
    if (caption.empty() || caption != text) continue;
    sounds_.playBtn();
    open(*w);  // the menu closes behind it
    return;
  }
}

void WindowHost::closeWindow() {
  sounds_.playBtn();
  // With no window open w is null, and pays_ may be null too; the separate null test below keeps
  // that case from passing for the pays window.
  Window* w = openWindow();
  if (w != nullptr) w->close();
  // The pays window never took the machine's input: a spin started under it (by a swipe) keeps
  // the controls until it ends, rather than taking a second SPIN press mid-spin.
  if (w == nullptr || w != pays_) flow_.takeInput();
}

void WindowHost::gotoFB() {
  if (platform::isSafeLink(socialPage_)) links_.open(socialPage_);
}

void WindowHost::open(Window& window) {
  flow_.windowOpening();
  for (const auto& [w, caption] : windows_)
    if (w != &window && w->isOpen()) w->close();
  window.open();
  // A count of 0 makes turnPage ignore presses, while p_ keeps its old value.
  pt_ = window.pageCount();
  if (pt_ <= 0) return;
  p_ = window.firstPage();
  window.showPage(p_);
  showPaging(window);
}

void WindowHost::turnPage(Window& window, const platform::PressEvent& press) {
  if (!window.isOpen() || pt_ <= 0 || press.currentTarget == nullptr) return;
  // Seven pages counted from 0 run from 0 to 6; three counted from 1 run from 1 to 3.
  const int first = window.firstPage(), last = first + pt_ - 1;
  const std::string& name = press.currentTarget->name;
  // Never past either end, even for a press on a button that is not showing.
  const int step = name == "nextBtn" && p_ < last ? 1 : name == "prevBtn" && p_ > first ? -1 : 0;
  if (step == 0) return;
  sounds_.playBtn();
  p_ += step;
  window.showPage(p_);
  showPaging(window);
}

void WindowHost::showPaging(Window& window) {
  const int first = window.firstPage(), last = first + pt_ - 1;
  // With a single page, first equals last and both buttons hide.
  if (auto* next = window.nextBtn()) next->visible = p_ < last;
  if (auto* prev = window.prevBtn()) prev->visible = p_ > first;
}

// The listeners refer to this host and the window, so both must live until unwire is called with
// the same key. Pass a key only for a window that has both paging buttons.
void WindowHost::wire(Window& window, const std::string& toggleKey) {
  using platform::PressEvent;
  window.container().child("closeBtn")->addPressListener("closeWindow", [this](const PressEvent&) {
    closeWindow();
  });
  if (toggleKey.empty()) return;
  for (auto* b : {window.nextBtn(), window.prevBtn()})
    b->addPressListener(toggleKey, [this, &window](const PressEvent& e) { turnPage(window, e); });
}

void WindowHost::unwire(Window& window, const std::string& toggleKey) {
  window.container().child("closeBtn")->removePressListener("closeWindow");
  if (toggleKey.empty()) return;
  for (auto* b : {window.nextBtn(), window.prevBtn()}) b->removePressListener(toggleKey);
}

}  // namespace zestrel::screens
