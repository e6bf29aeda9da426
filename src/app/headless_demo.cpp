// A tour of the platform layer on the headless backend: a small scene with a clip, a tween, a
// repeating timer, a tap and a swipe fed through Input, a sound and a store flush, run over five
// and a half seconds of virtual time. Everything prints with its game time, so one run shows the
// order in which the one event thread handles things. Runs in well under a millisecond of real
// time.
#include <chrono>
#include <cstdio>
#include <string>

#include "platform/headless/headless_platform.hpp"
#include "platform/sound_library.hpp"

using namespace zestrel::platform;

namespace {

class Demo {
 public:
  Demo() : hp_(options()), timer_(hp_.scheduler(), 1000, 3) {}

  void build() {
    Stage& stage = hp_.stage();
    stage.addOnTop(stage.make("background", 0, 0, Stage::kWidth, Stage::kHeight, "bg_felt"))
        .ignoresPresses = true;

    auto spin = stage.make("spinBtn", 780, 420, 140, 80, "btn_spin");
    spin->setTotalFrames(3);  // up, pressed, disabled
    spin->addPressListener("spin", [this](const PressEvent& ev) {
      say("press on " + ev.target->name + " at (" + num(ev.stageX) + ", " + num(ev.stageY) + ")");
      startCoin();
    });
    stage.addOnTop(spin);

    winner_ = stage.make("winnerBox", 330, 20, 300, 60);
    winner_->setText("GOOD LUCK!");
    winner_->alpha = 0;
    stage.addOnTop(winner_);

    // A six-frame coin clip: frame actions log, and frame 1 (entered again on the wrap) stops it.
    coin_ = stage.make("coin", 450, 250, 64, 64, "coin_spin");
    coin_->setTotalFrames(6);
    for (int f = 2; f <= 6; ++f) {
      coin_->setFrameAction(f, [this, f] { say("  coin frame " + std::to_string(f)); });
    }
    coin_->setFrameAction(1, [this] {
      if (coin_->isPlaying()) say("  coin wrapped to frame 1 and stops itself");
      coin_->stop();
    });
    stage.addOnTop(coin_);
    say("scene built: " + std::to_string(stage.elementCount()) + " elements");
  }

  void script() {
    Scheduler& s = hp_.scheduler();
    // Fade the winner box in; the completion is an event at exactly 250 + 500 ms.
    TweenProps fadeIn;
    fadeIn.alpha = 1;
    hp_.tweens().to(winner_, fadeIn, 0.5, 0.25, "easeOutQuad", [this] {
      say("winnerBox faded in, alpha " + num(winner_->alpha));
      TweenProps pulse;
      pulse.textColor = 0xFFD24A;
      hp_.tweens().to(winner_, pulse, 0.3, 0, "linear",
                      [this] { say("winnerBox text colour now " + hex(winner_->textColor)); });
    });

    timer_.addListener("tick", [this] {
      say("timer tick " + std::to_string(timer_.currentCount()) + " of " +
          std::to_string(timer_.repeatCount()));
    });
    timer_.start();

    hp_.input().addSwipeListener("reels", [this](const SwipeEvent& ev) {
      say("swipe (" + std::to_string(ev.offsetX) + ", " + std::to_string(ev.offsetY) + ")");
    });

    // The player's fingers: a tap on SPIN at 1.2 s, a downward swipe at 2.0 s.
    s.at(1200, [this] { hp_.input().pointerDown(850, 460); });
    s.at(1280, [this] { hp_.input().pointerUp(853, 462); });
    s.at(2000, [this] { hp_.input().pointerDown(480, 150); });
    s.at(2150, [this] { hp_.input().pointerUp(488, 330); });

    s.at(2500, [this] {
      std::string name = "Coin";
      for (const SoundInfo& info : soundLibrary()) {
        if (!info.music) {
          name = info.name;  // the first sound effect of the library
          break;
        }
      }
      sound_ = hp_.sound().play(name);
      say("play sound " + name + " (" + num(hp_.sound().lengthMs(name)) + " ms)");
      sound_->setOnEnd([this, name] { say("sound " + name + " ended by itself"); });
    });

    s.at(3000, [this] {
      Store store(hp_.storage(), "demo");
      auto wins = Array::make({1.0, 0.0});
      store.write("credits", 1250.0);
      store.write("wins", wins);
      store.write("saved", hp_.scheduler().date());
      wins->set(1, 3.0);  // arrays are shared: this change is part of the flush
      store.flush();
      say("store flushed: " + hp_.memoryStorage()->stored("demo"));
    });
  }

  void run(TimeMs ms) {
    const auto t0 = std::chrono::steady_clock::now();
    hp_.advance(ms);
    const auto us =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0)
            .count();
    std::printf("\nRan %lld ms of game time in %lld us of real time: %llu events, %zu pending.\n",
                static_cast<long long>(ms), static_cast<long long>(us),
                static_cast<unsigned long long>(hp_.scheduler().eventsRun()),
                hp_.scheduler().pending());
    std::printf("coin on frame %d, winnerBox \"%s\" alpha %s, sound log %zu entries\n",
                coin_->currentFrame(), winner_->text().c_str(), num(winner_->alpha).c_str(),
                hp_.sound().log().size());
  }

 private:
  static headless::HeadlessOptions options() {
    headless::HeadlessOptions o;
    o.seed = 2026;
    return o;
  }

  void startCoin() {
    say("coin starts playing (30 frames per second)");
    winner_->setText("SPINNING");
    coin_->play();  // from frame 1, which stays as it is: its action runs when the clip wraps
  }

  void say(const std::string& what) {
    std::printf("[%5lld ms] %s\n", static_cast<long long>(hp_.scheduler().now()), what.c_str());
  }
  static std::string num(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
  }
  static std::string hex(Rgb c) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "#%06X", c);
    return buf;
  }

  headless::HeadlessPlatform hp_;
  Timer timer_;
  ElementPtr winner_, coin_;
  PlaybackPtr sound_;
};

}  // namespace

int main() {
  Demo demo;
  demo.build();
  demo.script();
  demo.run(5500);
  return 0;
}
