#pragma once
// The display tree: the game's screens as data. Every element has a name, a box (x, y, width,
// height in logical canvas units, relative to its parent's origin), scale about its own origin,
// alpha, visibility, an optional solid tint, and an art id that tells a renderer what to draw for
// each frame (assets/art/<artId>/<frame>.svg). An element can also be
//  - a clip: numbered frames counted from 1, play/stop/goto, per-frame actions, played at the
//    stage's fixed frame rate, wrapping to frame 1 after the last;
//  - a text box: text, text colour, size, alignment, and a colour for a leading range of
//  characters;
//  - a press target: keyed press listeners, attached and detached idempotently, each also
//    removable by the handle its registration returned.
// Game logic only sets and reads these fields; it never draws.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/listeners.hpp"
#include "platform/scheduler.hpp"

namespace zestrel::platform {

class Stage;
class Element;
using ElementPtr = std::shared_ptr<Element>;

/// 24-bit colour, 0xRRGGBB.
using Rgb = std::uint32_t;

/// What a renderer draws of an element beyond the canvas, where the window has another shape than
/// the canvas and shows more than it (the play area stays where it is, scaled to fit): nothing;
/// its art mirrored across each edge of its box (Element::bleedArt in its place when set), so
/// that a scene runs on seamlessly; or Element::bleedColor at bleedAlpha (a veil). Meant for the
/// unrotated scenes and veils that fill the canvas.
enum class Bleed : std::uint8_t { None, Mirror, Fill };

struct PressEvent {
  Element* target = nullptr;         ///< The element that was hit (top-most taking presses).
  Element* currentTarget = nullptr;  ///< The element whose listener runs (target or an ancestor).
  double stageX = 0, stageY = 0;     ///< Press point on the logical canvas.
};

/// A pointer held down on an element that follows it (a slider): where it went down, each move,
/// and where it came up. Such a gesture is never also a press or a swipe.
struct DragEvent {
  enum class Phase { Down, Move, Up };
  Phase phase = Phase::Down;
  Element* currentTarget = nullptr;  ///< The element whose drag listener runs.
  double stageX = 0, stageY = 0;     ///< The pointer on the logical canvas.
};

/// A box in an element's own units, relative to its origin (as x, y, width and height are to
/// its parent's).
struct Box {
  double x = 0, y = 0, w = 0, h = 0;
  bool contains(double px, double py) const {
    return px >= x && px < x + w && py >= y && py < y + h;
  }
  friend bool operator==(const Box&, const Box&) = default;
};

enum class TextAlign { Left, Center, Right };

struct TextStyle {
  double size = 20;  ///< Font size, logical units.
  bool bold = true;
  TextAlign align = TextAlign::Center;
  bool multiline = false;  ///< Wrap at the box width; otherwise one line, vertically centred.
};

class Element : public std::enable_shared_from_this<Element> {
 public:
  using PressListener = std::function<void(const PressEvent&)>;
  using DragListener = std::function<void(const DragEvent&)>;
  using FrameAction = std::function<void()>;

  Element(Stage& stage, std::string name);
  ~Element();
  Element(const Element&) = delete;
  Element& operator=(const Element&) = delete;

  // --- plain properties (tweens write x, y, scaleX, scaleY, alpha, textColor directly) ---
  std::string name;
  double x = 0, y = 0, width = 0, height = 0;
  double scaleX = 1, scaleY = 1, alpha = 1;
  bool visible = true;
  std::optional<Rgb> tint;             ///< Solid colour that keeps the art's transparency.
  std::string artId;                   ///< Empty: nothing of its own is drawn (a container).
  bool ignoresPresses = false;         ///< This element is never a press target.
  bool childrenIgnorePresses = false;  ///< Nothing below this element is a press target.
  bool clipsChildren = false;  ///< Renderers draw the children only inside this element's box.
  double rotation = 0;         ///< Degrees clockwise about the origin (drawn; not hit-tested).
  /// Where a press hits this element, in its own units, when that is not its box: a finger's
  /// target larger than its art (the box stays what is drawn). Children are hit-tested as ever.
  std::optional<Box> hit;
  /// The box presses hit: `hit`, else (0, 0, width, height).
  Box hitBox() const { return hit ? *hit : Box{0, 0, width, height}; }
  /// How soon this element's hidden art may show, for renderers that prepare art ahead of need
  /// (its children's too): 0 with play (a notice, a win's marks), 1 after that (a bonus game's
  /// screen), 2 only when the player asks (a window of the menu; the opening once played).
  int aheadLater = 0;
  /// Beyond the canvas (see Bleed): never hit-tested. bleedArt: its current frame is mirrored.
  Bleed bleed = Bleed::None;
  std::string bleedArt;
  Rgb bleedColor = 0;
  double bleedAlpha = 1;

  Stage& stage() const { return *stage_; }

  // --- tree ---
  Element* parent() const { return parent_; }
  const std::vector<ElementPtr>& children() const { return children_; }
  /// Adds on top of the other children (removing it from a former parent first).
  Element& addChild(ElementPtr child);
  /// Inserts at z-index (0 = bottom); index past the end adds on top.
  Element& addChildAt(ElementPtr child, std::size_t index);
  /// Moves elements that have no parent in as children at z-index `index` (past the end: on top),
  /// in their order, in one insertion; the pointers in `kids` are left empty.
  void insertChildren(std::size_t index, std::span<ElementPtr> kids);
  /// Moves the children at z-index index .. index + out.size() - 1 out of the tree into `out`,
  /// whose pointers must be empty.
  void takeChildren(std::size_t index, std::span<ElementPtr> out);
  /// Removes a child; does nothing when it is not a child of this element.
  void removeChild(Element& child);
  void removeFromParent();
  std::size_t childIndex(const Element& child) const;  ///< children().size() when absent.
  /// First descendant (depth first, in z order) with this name, or nullptr.
  Element* find(const std::string& name) const;
  /// Direct child with this name, or nullptr.
  Element* child(const std::string& name) const;
  /// Visible as the player sees it: itself and every ancestor visible, and attached to the stage.
  bool visibleOnStage() const;
  /// Transform helpers between this element's local space and the canvas.
  void localToStage(double lx, double ly, double& sx, double& sy) const;
  void stageToLocal(double sx, double sy, double& lx, double& ly) const;

  // --- clip frames (every element has at least one frame) ---
  int totalFrames() const { return totalFrames_; }
  void setTotalFrames(int n);  ///< n >= 1; the current frame is clamped.
  int currentFrame() const { return currentFrame_; }
  bool isPlaying() const { return playing_; }
  void play();
  void stop();
  /// Goes to the frame (clamped to 1..totalFrames) and runs its action, then plays or stops.
  /// The action runs after the playing state is set, so an action that calls stop() wins.
  void gotoAndPlay(int frame);
  void gotoAndStop(int frame) {
    // The usual case, a still clip shown at a frame without an action: nothing more to do.
    if (!playing_ && frameActions_.empty()) {
      currentFrame_ = frame < 1 ? 1 : (frame > totalFrames_ ? totalFrames_ : frame);
      return;
    }
    gotoAndStopWithAction(frame);
  }
  /// Action run each time the clip enters that frame (by playing, wrapping or a goto).
  void setFrameAction(int frame, FrameAction action);
  void clearFrameActions();
  /// Advances one frame (wrapping after the last) and runs the entered frame's action. Called by
  /// the stage's frame ticker for playing clips.
  void stepFrame();

  // --- text ---
  bool hasText() const { return hasText_; }
  const std::string& text() const { return text_; }
  void setText(std::string text);  ///< Makes the element a text box if it was not one.
  /// The same from a literal, into the text's own storage.
  void setText(const char* text);
  Rgb textColor = 0xFFFFFF;
  TextStyle textStyle;
  /// The first leadCount characters (UTF-8 code points) are drawn in leadColor.
  std::size_t leadCount = 0;
  Rgb leadColor = 0xFFFFFF;

  // --- presses ---
  /// Adds a listener under a key and returns its handle; a key already present keeps its first
  /// listener, whose handle comes back (idempotent).
  ListenerId addPressListener(std::string_view key, PressListener fn);
  /// Removes the listener of a handle that add returned, or the one under a key; a stale handle or
  /// an absent key does nothing.
  void removePressListener(ListenerId id);
  void removePressListener(std::string_view key);
  bool hasPressListener(std::string_view key) const { return press_.has(key); }
  bool hasPressListener(ListenerId id) const { return press_.has(id); }
  bool hasPressListeners() const { return !press_.empty(); }
  /// Takes the listener of a handle out as removePressListener does, but keeps it for
  /// restorePressListener, which puts it back as addPressListener would (last, under its key) and
  /// returns its handle (0 for one neither parked nor present): for listeners that come and go
  /// at every spin, made once.
  void parkPressListener(ListenerId id) { press_.park(id); }
  ListenerId restorePressListener(ListenerId id) { return press_.restore(id); }
  /// Keys of the press listeners, in the order added.
  std::vector<std::string> pressListenerKeys() const;
  /// Runs this element's press listeners (in the order added) for an event.
  void dispatchPress(const PressEvent& ev);

  // --- drags (keyed and with handles, like presses): a gesture that goes down on this element or
  // on one below it that has no drag listener of its own follows the pointer here until it comes
  // up ---
  ListenerId addDragListener(std::string_view key, DragListener fn);
  void removeDragListener(ListenerId id);
  void removeDragListener(std::string_view key);
  bool hasDragListeners() const { return !drag_.empty(); }
  std::vector<std::string> dragListenerKeys() const;
  void dispatchDrag(const DragEvent& ev);

 private:
  friend class Stage;
  void enterFrame(int frame);
  void gotoAndStopWithAction(int frame);
  void setPlaying(bool on);

  Stage* stage_;
  std::weak_ptr<bool> stageAlive_;  ///< Expired once the stage is gone (elements may outlive it).
  Element* parent_ = nullptr;
  std::vector<ElementPtr> children_;
  int totalFrames_ = 1;
  int currentFrame_ = 1;
  bool playing_ = false;
  bool listed_ = false;  ///< In the stage's list of clips that may play.
  /// By frame, one each; each action in a place of its own, which stays where it is while the
  /// list changes (an action runs where it lies).
  std::vector<std::pair<int, std::unique_ptr<FrameAction>>> frameActions_;
  /// The first action at or after frame.
  std::vector<std::pair<int, std::unique_ptr<FrameAction>>>::iterator actionAt(int frame);
  /// An action replaced or cleared while actions run goes when the last of them returns.
  void retire(std::unique_ptr<FrameAction> action);
  std::uint32_t actionsRunning_ = 0;
  std::vector<std::unique_ptr<FrameAction>> retired_;
  bool hasText_ = false;
  std::string text_;
  Listeners<PressListener> press_;
  Listeners<DragListener> drag_;
  friend class TweenEngine;
  std::uint32_t tweens_ = 0;  ///< The tween engine's live tweens of this element.
};

/// Owns the top-level display and plays clips. Clips advance one frame per tick of a frame ticker
/// at kFrameRate; ticks fall at whole multiples of the frame period on the game clock (so a seed
/// and an input script replay the same frames), and the ticker runs only while some clip plays.
class Stage {
 public:
  static constexpr int kFrameRate = 30;                 ///< Clip frames per second.
  static constexpr double kWidth = 960, kHeight = 540;  ///< Logical canvas.

  explicit Stage(Scheduler& scheduler);
  ~Stage();

  Scheduler& scheduler() const { return scheduler_; }
  /// The top-level display (the canvas), named "stage".
  Element& root() const { return *root_; }

  /// Makes an element (not yet on the tree).
  ElementPtr make(std::string name, double x = 0, double y = 0, double width = 0, double height = 0,
                  std::string artId = "");

  /// Adds on top of everything on the top-level display.
  Element& addOnTop(ElementPtr e) { return root_->addChild(std::move(e)); }

  /// The top-most visible element under a canvas point that takes presses: visible with all its
  /// ancestors, not ignoring presses, no ancestor with childrenIgnorePresses, alpha above 0, and
  /// the point inside its scaled hit box (hitBox()). Elements with an empty hit box are never hit.
  Element* hitTest(double x, double y) const;
  /// Dispatches a press at a canvas point: to the hit element, then to each of its ancestors (the
  /// event bubbles). Returns the hit element, or nullptr.
  Element* pressAt(double x, double y);
  /// Dispatches a press on a given element as if the player had tapped it (bubbling the same way),
  /// at the middle of its hit box.
  void press(Element& target);
  /// The same with the canvas point the event carries (Input passes the pointer-down point).
  void press(Element& target, double stageX, double stageY);

  /// Hooks run before a renderer draws or a script reads the tree, so that elements whose motion is
  /// worked out from the clock (rather than stepped) can bring themselves up to date (coins in the
  /// air; a turning reel, whose blurred clips join the tree only here). Whatever reads the tree
  /// as it shows calls prepare() first. Keyed like listeners, and removable by the handle
  /// addPrepareHook returned.
  using PrepareHook = std::function<void(TimeMs)>;
  ListenerId addPrepareHook(std::string_view key, PrepareHook fn);
  void removePrepareHook(ListenerId id);
  void removePrepareHook(std::string_view key);
  /// A hook kept for what moves now and then may sleep between times: it stays registered but is
  /// neither run nor counted by animating() until it is switched on again (hooks are added on).
  void setPrepareHookOn(ListenerId id, bool on) { prepare_.setOn(id, on); }
  void prepare();
  /// Whether something worked out from the clock is in motion (a hook is on): no event marks its
  /// frames, so a renderer must keep drawing at its frame rate while this holds.
  bool animating() const { return prepare_.on() > 0; }

  /// Number of elements alive (for tests and benchmarks).
  std::size_t elementCount() const { return elementCount_; }

 private:
  friend class Element;
  void clipStarted(Element& e);
  void clipStopped(Element& e);
  void clipDied(Element& e);
  void scheduleTick();
  void tick();

  Scheduler& scheduler_;
  ElementPtr root_;
  /// Clips that may play, in the order they started; a clip that died is nullptr until the next
  /// tick sweeps it out.
  std::vector<Element*> playing_;
  std::vector<std::size_t> due_;  ///< The places in playing_ a tick steps (kept for its capacity).
  EventId tickEvent_ = 0;
  bool tickScheduled_ = false;
  std::int64_t tickIndex_ = 0;
  Listeners<PrepareHook> prepare_;
  /// The paths of the presses under way, each element kept alive to its press's end.
  struct PathStep {
    ElementPtr keep;
    Element* e = nullptr;
  };
  std::vector<PathStep> pressPaths_;
  std::size_t elementCount_ = 0;
  std::shared_ptr<bool> alive_;
};

}  // namespace zestrel::platform
