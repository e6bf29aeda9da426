#include "platform/display.hpp"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace zestrel::platform {

namespace {

/// A hold on an element for as long as what it runs may drop it; none for an element that no
/// shared pointer owns (it was never going to be kept). One step, not a weak pointer made and
/// locked.
ElementPtr keepAlive(Element& e) {
  try {
    return e.shared_from_this();
  } catch (const std::bad_weak_ptr&) {
    return nullptr;
  }
}

// A point given in e's parent space; returns the top-most press target in e's subtree.
Element* hitIn(const Element& e, double px, double py) {
  if (!e.visible || !(e.alpha > 0)) return nullptr;
  if (e.scaleX == 0 || e.scaleY == 0) return nullptr;
  const double lx = (px - e.x) / e.scaleX;
  const double ly = (py - e.y) / e.scaleY;
  if (!e.childrenIgnorePresses) {
    const auto& kids = e.children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
      if (Element* h = hitIn(**it, lx, ly)) return h;
    }
  }
  if (e.ignoresPresses) return nullptr;
  const Box box = e.hitBox();
  if (!(box.w > 0) || !(box.h > 0)) return nullptr;
  return box.contains(lx, ly) ? const_cast<Element*>(&e) : nullptr;
}

}  // namespace

// --- Element ---

Element::Element(Stage& stage, std::string elementName)
    : name(std::move(elementName)), stage_(&stage), stageAlive_(stage.alive_) {
  ++stage.elementCount_;
}

// Children held elsewhere can outlive their parent, so their raw links are cleared first.
Element::~Element() {
  for (auto& c : children_) c->parent_ = nullptr;
  if (!stageAlive_.expired()) {
    --stage_->elementCount_;
    // Must come before clipStopped: playing_ is still true here, and the scan there would
    // otherwise count this dying clip as a reason to keep the tick.
    if (listed_) stage_->clipDied(*this);
    if (playing_) stage_->clipStopped(*this);
  }
}

Element& Element::addChild(ElementPtr child) {
  return addChildAt(std::move(child), children_.size());
}

Element& Element::addChildAt(ElementPtr child, std::size_t index) {
  if (!child) throw std::invalid_argument("addChild: null element");
  // Starts at this element itself, so adding an element to itself is refused along with adding one
  // of its ancestors.
  for (const Element* p = this; p != nullptr; p = p->parent_) {
    if (p == child.get())
      throw std::invalid_argument("addChild: would make a cycle: " + child->name);
  }
  // Detaching comes before the index is clamped, so within one parent the index counts the list
  // without the child: moving A in A, B, C to index 3 clamps to 2 and gives B, C, A.
  if (child->parent_ != nullptr) child->parent_->removeChild(*child);
  child->parent_ = this;
  if (index > children_.size()) index = children_.size();
  children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), child);
  return *child;
}

void Element::insertChildren(std::size_t index, std::span<ElementPtr> kids) {
  const Element* top = this;
  while (top->parent_ != nullptr) top = top->parent_;
  for (const ElementPtr& k : kids) {
    if (!k) throw std::invalid_argument("insertChildren: null element");
    if (k->parent_ != nullptr)
      throw std::invalid_argument("insertChildren: has a parent: " + k->name);
    // Having no parent, it can only be an ancestor as the top of this element's line.
    if (k.get() == top)
      throw std::invalid_argument("insertChildren: would make a cycle: " + k->name);
  }
  // Pointers are swapped, not moved: a move also checks what it overwrites.
  const std::size_t old = children_.size();
  if (index > old) index = old;
  const std::size_t n = kids.size();
  children_.resize(old + n);
  ElementPtr* c = children_.data();
  for (std::size_t i = old; i-- > index;) c[i].swap(c[i + n]);
  for (std::size_t i = 0; i < n; ++i) {
    kids[i]->parent_ = this;
    c[index + i].swap(kids[i]);
  }
}

void Element::takeChildren(std::size_t index, std::span<ElementPtr> out) {
  const std::size_t n = out.size();
  const std::size_t size = children_.size();
  if (index > size || n > size - index)
    throw std::out_of_range("takeChildren: past the children of " + name);
  for (const ElementPtr& k : out)
    if (k) throw std::invalid_argument("takeChildren: a place to take into is not empty");
  ElementPtr* c = children_.data();
  for (std::size_t i = 0; i < n; ++i) {
    c[index + i]->parent_ = nullptr;
    out[i].swap(c[index + i]);
  }
  for (std::size_t i = index; i + n < size; ++i) c[i].swap(c[i + n]);
  children_.resize(size - n);  // the places left are empty
}

void Element::removeChild(Element& child) {
  auto it = std::find_if(children_.begin(), children_.end(),
                         [&](const ElementPtr& c) { return c.get() == &child; });
  if (it == children_.end()) return;
  ElementPtr keep = std::move(*it);  // the child may die here, after the list is consistent
  children_.erase(it);
  keep->parent_ = nullptr;
}

void Element::removeFromParent() {
  if (parent_ != nullptr) parent_->removeChild(*this);  // may destroy *this: touch nothing after
}

std::size_t Element::childIndex(const Element& child) const {
  for (std::size_t i = 0; i < children_.size(); ++i) {
    if (children_[i].get() == &child) return i;
  }
  // The child count stands for "not a child here".
  return children_.size();
}

Element* Element::find(const std::string& wanted) const {
  for (const auto& c : children_) {
    if (c->name == wanted) return c.get();
    if (c->children_.empty()) continue;  // most are leaves: no call for them
    if (Element* d = c->find(wanted)) return d;
  }
  return nullptr;
}

Element* Element::child(const std::string& wanted) const {
  for (const auto& c : children_) {
    if (c->name == wanted) return c.get();
  }
  return nullptr;
}

// Every ancestor must be visible and the topmost must be this stage's root, so a detached subtree
// gives false. Alpha plays no part.
bool Element::visibleOnStage() const {
  if (stageAlive_.expired()) return false;
  const Element* e = this;
  for (; e->parent_ != nullptr; e = e->parent_) {
    if (!e->visible) return false;
  }
  return e->visible && e == &stage_->root();
}

void Element::localToStage(double lx, double ly, double& sx, double& sy) const {
  for (const Element* e = this; e != nullptr; e = e->parent_) {
    lx = e->x + lx * e->scaleX;
    ly = e->y + ly * e->scaleY;
  }
  sx = lx;
  sy = ly;
}

void Element::stageToLocal(double sx, double sy, double& lx, double& ly) const {
  // The arguments are passed by value and the results come back into the same local variables,
  // which then hold the point in the parent's space.
  if (parent_ != nullptr) parent_->stageToLocal(sx, sy, sx, sy);
  // A collapsed axis has no inverse, so it yields 0 instead of a division by zero.
  lx = scaleX != 0 ? (sx - x) / scaleX : 0;
  ly = scaleY != 0 ? (sy - y) / scaleY : 0;
}

void Element::setTotalFrames(int n) {
  totalFrames_ = n < 1 ? 1 : n;
  if (currentFrame_ > totalFrames_) currentFrame_ = totalFrames_;
  // A clip set playing while it had one frame was never listed, so gaining frames has to enlist it
  // now.
  if (playing_ && !stageAlive_.expired()) stage_->clipStarted(*this);
}

void Element::setPlaying(bool on) {
  if (playing_ == on) return;
  playing_ = on;
  if (stageAlive_.expired()) return;
  if (on) {
    stage_->clipStarted(*this);
  } else {
    stage_->clipStopped(*this);
  }
}

void Element::play() {
  setPlaying(true);
}
void Element::stop() {
  setPlaying(false);
}

void Element::gotoAndPlay(int frame) {
  // The playing state is set before the frame is entered, so a stop() inside the frame's action
  // has the last word. The action also runs when the clip is already on that frame.
  setPlaying(true);
  enterFrame(std::clamp(frame, 1, totalFrames_));
}

void Element::gotoAndStopWithAction(int frame) {
  setPlaying(false);
  enterFrame(std::clamp(frame, 1, totalFrames_));
}

void Element::setFrameAction(int frame, FrameAction action) {
  const bool on = static_cast<bool>(action);
  auto it = actionAt(frame);
  const bool found = it != frameActions_.end() && it->first == frame;
  if (!on) {
    if (found) {
      retire(std::move(it->second));
      frameActions_.erase(it);
    }
  } else if (found) {
    retire(std::move(it->second));
    it->second = std::make_unique<FrameAction>(std::move(action));
  } else {
    frameActions_.emplace(it, frame, std::make_unique<FrameAction>(std::move(action)));
  }
}

void Element::clearFrameActions() {
  for (auto& a : frameActions_) retire(std::move(a.second));
  frameActions_.clear();
}

void Element::retire(std::unique_ptr<FrameAction> action) {
  if (actionsRunning_ > 0) retired_.push_back(std::move(action));
}

void Element::stepFrame() {
  // Wraps after the last frame: of 10 frames, 3 leads to 4 and 10 leads back to 1.
  enterFrame(currentFrame_ % totalFrames_ + 1);
}

void Element::enterFrame(int frame) {
  currentFrame_ = frame;
  if (frameActions_.empty()) return;
  const auto it = actionAt(frame);
  if (it == frameActions_.end() || it->first != frame) return;
  // The action may replace the actions, remove this element from the tree or drop it: the
  // element is kept alive and the action kept where it lies to its end.
  const ElementPtr self = keepAlive(*this);
  if (!self) {
    // Not held by a pointer that could keep it: the action runs from a copy.
    const FrameAction run = *it->second;
    return run();
  }
  FrameAction& run = *it->second;
  ++actionsRunning_;
  struct Done {
    Element& e;
    ~Done() {
      if (--e.actionsRunning_ == 0 && !e.retired_.empty()) e.retired_.clear();
    }
  } done{*this};
  run();
}

std::vector<std::pair<int, std::unique_ptr<Element::FrameAction>>>::iterator Element::actionAt(
    int frame) {
  // Clips with an action at every frame are the usual case: try the place that frame has then.
  if (!frameActions_.empty()) {
    const auto guess = static_cast<std::size_t>(frame - frameActions_.front().first);
    if (guess < frameActions_.size() && frameActions_[guess].first == frame)
      return frameActions_.begin() + static_cast<std::ptrdiff_t>(guess);
  }
  return std::lower_bound(frameActions_.begin(), frameActions_.end(), frame,
                          [](const auto& p, int f) { return p.first < f; });
}

void Element::setText(const char* text) {
  // Out of line: GCC 12 takes an inlined assign of a literal for an overlapping copy (-Wrestrict).
  hasText_ = true;
  text_.assign(text);
}

void Element::setText(std::string text) {
  hasText_ = true;
  text_ = std::move(text);
}

ListenerId Element::addPressListener(std::string_view key, PressListener fn) {
  return press_.add(key, std::move(fn));
}

void Element::removePressListener(ListenerId id) {
  press_.remove(id);
}

void Element::removePressListener(std::string_view key) {
  press_.remove(key);
}

std::vector<std::string> Element::pressListenerKeys() const {
  return press_.keys();
}

ListenerId Element::addDragListener(std::string_view key, DragListener fn) {
  return drag_.add(key, std::move(fn));
}

void Element::removeDragListener(ListenerId id) {
  drag_.remove(id);
}

void Element::removeDragListener(std::string_view key) {
  drag_.remove(key);
}

std::vector<std::string> Element::dragListenerKeys() const {
  return drag_.keys();
}

void Element::dispatchDrag(const DragEvent& ev) {
  drag_.call(ev);
}

void Element::dispatchPress(const PressEvent& ev) {
  press_.call(ev);  // listeners may attach or detach others, or drop this element
}

// --- Stage ---

Stage::Stage(Scheduler& scheduler) : scheduler_(scheduler) {
  // Must exist before the root is made, since each element copies this token as a weak pointer in
  // its constructor.
  alive_ = std::make_shared<bool>(true);
  // The canvas has the canvas size for layout code; it is never a press target itself, so a press
  // on empty canvas hits nothing.
  root_ = make("stage", 0, 0, kWidth, kHeight);
  root_->ignoresPresses = true;
}

Stage::~Stage() {
  // The root goes while the token is still alive, so dying elements can sign off. Once the token
  // is gone, elements still held elsewhere leave the stage alone.
  root_.reset();
  if (tickScheduled_) scheduler_.cancel(tickEvent_);
  alive_.reset();
}

// The new element belongs to no parent until it is added to one.
ElementPtr Stage::make(std::string name, double x, double y, double width, double height,
                       std::string artId) {
  auto e = std::make_shared<Element>(*this, std::move(name));
  e->x = x;
  e->y = y;
  e->width = width;
  e->height = height;
  e->artId = std::move(artId);
  return e;
}

Element* Stage::hitTest(double x, double y) const {
  // The root's own transform applies like any element's.
  return hitIn(*root_, x, y);
}

Element* Stage::pressAt(double x, double y) {
  Element* hit = hitTest(x, y);
  if (hit != nullptr) press(*hit, x, y);
  return hit;
}

void Stage::press(Element& target) {
  double sx = 0, sy = 0;
  const Box box = target.hitBox();
  target.localToStage(box.x + box.w / 2, box.y + box.h / 2, sx, sy);
  press(target, sx, sy);
}

void Stage::press(Element& target, double stageX, double stageY) {
  // The path is fixed before any listener runs; each element on it is kept alive to the end, on
  // the stage's stack of paths (a listener may press again: each press has its own part of it,
  // above the parts of the presses under way).
  const std::size_t base = pressPaths_.size();
  for (Element* e = &target; e != nullptr; e = e->parent_)
    pressPaths_.push_back({keepAlive(*e), e});
  const std::size_t end = pressPaths_.size();
  struct Release {
    std::vector<PathStep>& paths;
    std::size_t base;
    ~Release() { paths.resize(base); }
  } release{pressPaths_, base};
  PressEvent ev;
  ev.target = &target;
  ev.stageX = stageX;
  ev.stageY = stageY;
  for (std::size_t i = base; i < end; ++i) {
    Element* e = pressPaths_[i].e;          // by index: a nested press may move the stack
    if (!e->hasPressListeners()) continue;  // as a dispatch would find then: nothing
    ev.currentTarget = e;
    e->dispatchPress(ev);
  }
}

ListenerId Stage::addPrepareHook(std::string_view key, PrepareHook fn) {
  return prepare_.add(key, std::move(fn));
}

void Stage::removePrepareHook(ListenerId id) {
  prepare_.remove(id);
}

void Stage::removePrepareHook(std::string_view key) {
  prepare_.remove(key);
}

void Stage::prepare() {
  prepare_.call(scheduler_.now());
}

void Stage::clipStarted(Element& e) {
  if (e.totalFrames_ <= 1) return;  // a one-frame clip has nothing to step
  // A clip stopped and restarted between ticks is still listed; the flag prevents a second entry
  // and a double step.
  if (!e.listed_) {
    if (e.weak_from_this().expired())
      return;  // not owned by a shared_ptr: cannot be followed safely
    playing_.push_back(&e);
    e.listed_ = true;
  }
  scheduleTick();
}

// Cancels the tick once no listed clip needs it. The entry stays in the list until a later tick
// sweeps it out.
void Stage::clipStopped(Element& e) {
  (void)e;
  if (!tickScheduled_) return;
  for (const Element* p : playing_) {
    if (p != nullptr && p->playing_ && p->totalFrames_ > 1) return;
  }
  scheduler_.cancel(tickEvent_);
  tickScheduled_ = false;
  tickEvent_ = 0;
}

// Only blanks the slot, so loops over the list must test for null until the sweep in tick drops
// it.
void Stage::clipDied(Element& e) {
  e.listed_ = false;
  for (Element*& p : playing_) {
    if (p == &e) p = nullptr;
  }
}

void Stage::scheduleTick() {
  if (tickScheduled_) return;
  // Tick k falls at floor(k * 1000 / kFrameRate) ms; the next one strictly after now.
  const TimeMs now = scheduler_.now();
  // Rounds (now + 1) * rate / 1000 up. With a rate of 30 for illustration, now 32 gives tick 1 at
  // 33 ms, and now 33 gives tick 2 at 66 ms. Counting from the index keeps rounding errors from
  // adding up.
  tickIndex_ = ((now + 1) * kFrameRate + 999) / 1000;
  const TimeMs at = tickIndex_ * 1000 / kFrameRate;
  tickScheduled_ = true;
  tickEvent_ = scheduler_.at(
      at, [](void* stage, std::uint64_t) { static_cast<Stage*>(stage)->tick(); }, this);
}

void Stage::tick() {
  tickScheduled_ = false;
  tickEvent_ = 0;
  // The clips playing now step, in the order they started; clips started by a frame action join
  // at the next tick, clips stopped by one are skipped, and a clip that dies meanwhile has its
  // place emptied (clipDied; places only move after the steps). Each clip keeps itself alive
  // while its frame action runs (enterFrame).
  due_.clear();
  for (std::size_t i = 0; i < playing_.size(); ++i) {
    const Element* e = playing_[i];
    if (e != nullptr && e->playing_ && e->totalFrames_ > 1) due_.push_back(i);
  }
  for (const std::size_t i : due_) {
    Element* e = playing_[i];
    if (e != nullptr && e->playing_ && e->totalFrames_ > 1) e->stepFrame();
  }
  std::erase_if(playing_, [](Element* p) {
    if (p == nullptr) return true;
    if (p->playing_ && p->totalFrames_ > 1) return false;
    p->listed_ = false;
    return true;
  });
  if (!playing_.empty()) scheduleTick();
}

}  // namespace zestrel::platform
