#pragma once
// Renderers of the library sounds. Each mixes its sound into a track that already has the sound's
// exact length and sample rate; the library then fades the edges of effects and sets the peak.
// `variant` picks one of several versions of the same kind of sound (0, 1, ...).
#include "platform/synth/dsp.hpp"

namespace zestrel::platform::synth {

// Interface sounds (effects_ui.cpp).
void renderBtn(Track& t, int variant);
void renderBeep(Track& t, int variant);
void renderAddLine(Track& t, int variant);  ///< variant 0..3, rising pitch.
void renderReelStop(Track& t, int variant);
void renderZing(Track& t, int variant);
void renderRespin(Track& t, int variant);
void renderPoof(Track& t, int variant);
void renderEraser(Track& t, int variant);
void renderThump(Track& t, int variant);

// Win, bonus and table sounds (effects_casino.cpp).
void renderApplause(Track& t, int variant);
void renderAww(Track& t, int variant);
void renderCoin(Track& t, int variant);
void renderCoinDrop(Track& t, int variant);  ///< variant 0: a few coins, 1: a pour.
void renderDramaticBonus(Track& t, int variant);
void renderAchievement(Track& t, int variant);
void renderDiceRolling(Track& t, int variant);
void renderRegister(Track& t, int variant);
void renderBigWinCount(Track& t, int variant);  ///< Ticks rising to the end.
void renderBigWin(Track& t, int variant);

// Music loops (music.cpp); the track wraps.
void renderSpinMusic(Track& t, int variant);
void renderBonusMusic(Track& t, int variant);

}  // namespace zestrel::platform::synth
