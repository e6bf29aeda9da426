#pragma once
// The windows over the machine and the one host that opens and closes them. One window is open at
// a time: opening one closes any other first. The host also owns the rule that every paged window
// shares: the page number and count, the next and previous presses, and when those buttons show.
//
// The menu and the windows opened from it take the machine's input away while they are open;
// the pays window, opened by the machine's pays button, leaves it attached. Every press of a menu
// button and of the pays button saves the game first. The daily-reward window is not one of
// these: it has its own button (screens/reward_window.hpp).
#include <string>
#include <utility>
#include <vector>

#include "fx/sounds.hpp"
#include "machine/machine_flow.hpp"
#include "platform/display.hpp"
#include "platform/services.hpp"

namespace zestrel::screens {

/// One window: its elements under its container, its opening and closing, and its pages.
class Window {
 public:
  explicit Window(platform::ElementPtr container) : container_(std::move(container)) {}
  virtual ~Window() = default;
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  platform::Element& container() const { return *container_; }
  bool isOpen() const { return container_->visible; }
  /// Shows the window and wires its presses (add…Listeners). Only the host calls it.
  virtual void open() = 0;
  /// Hides the window and unwires its presses (remove…Listeners); harmless when closed.
  virtual void close() = 0;

  /// Paged windows: how many pages, the number of the first (1; the shop counts from 0), and
  /// showing page p with what it holds. A window without pages has 0.
  virtual int pageCount() const { return 0; }
  virtual int firstPage() const { return 1; }
  virtual void showPage(int /*page*/) {}
  /// The next and previous buttons of a paged window.
  platform::Element* nextBtn() const { return container_->child("nextBtn"); }
  platform::Element* prevBtn() const { return container_->child("prevBtn"); }

 protected:
  platform::ElementPtr container_;
};

class WindowHost {
 public:
  WindowHost(fx::Sounds& sounds, machine::MachineFlow& flow, platform::LinkOpener& links,
             std::string socialPage);

  /// Registers a window, in the order closeWindow looks for the open one, with the menu text
  /// that opens it (empty for none).
  void add(Window& window, std::string caption);
  void setMenu(Window& menu) { menu_ = &menu; }
  void setPays(Window& pays) { pays_ = &pays; }

  /// The machine's menu button: the button sound, the machine's input goes, the menu opens.
  void gotoMenu();
  /// A menu button or the pays button (`goto`): saves first; then the pays window for the
  /// element named "paysBtn", else the window named by the pressed button's text, the menu
  /// closing behind it; "EXIT" ends the app. Any other press does nothing more.
  void goTo(const platform::Element& pressed);
  /// A close button: the button sound; the first open window (menu, achievements, options,
  /// help, statistics, shop, more apps, history, pays table) closes; the machine takes input
  /// again (also when none was open). So a window opened from the menu closes back to the
  /// machine. The pays window leaves the input as it is: it never took it, and a spin may be
  /// turning under it.
  void closeWindow();
  /// The menu's social button: opens the maker's social page (when the maker's data has one).
  void gotoFB();

  /// What every window's opening and closing share: its close button wired to closeWindow and,
  /// under a toggle key (toggleHelp, toggleShop, ...), its next and previous buttons to the paging
  /// rule; unwire takes them off again.
  void wire(Window& window, const std::string& toggleKey = "");
  void unwire(Window& window, const std::string& toggleKey = "");

  /// Opens a window, closing any other open one first, and shows its first page.
  void open(Window& window);
  /// The paging rule, for a press on a paged window's next or previous button: the button sound;
  /// "nextBtn" goes one page on, "prevBtn" one back; the page shows; next hides on the last page
  /// and previous on the first.
  void turnPage(Window& window, const platform::PressEvent& press);

  /// The page shown and the page count of the open paged window (p and pt).
  int page() const { return p_; }
  int pageCount() const { return pt_; }
  /// The open window, or nullptr.
  Window* openWindow() const;

 private:
  void showPaging(Window& window);

  fx::Sounds& sounds_;
  machine::MachineFlow& flow_;
  platform::LinkOpener& links_;
  std::string socialPage_;
  std::vector<std::pair<Window*, std::string>> windows_;
  Window* menu_ = nullptr;
  Window* pays_ = nullptr;
  int p_ = 1, pt_ = 0;
};

}  // namespace zestrel::screens
