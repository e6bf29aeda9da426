/*
 * Passes voice starts, stops and bus volumes to a mixer built over one sound bank, and hands out
 * the mix in a reused buffer.
 */
#include "platform/web/web_sound.hpp"

namespace zestrel::platform::web {

WebMix::WebMix(int rate) {
  // Both pointers stay null, so the methods below do nothing.
  if (rate <= 0) return;
  bank_ = std::make_unique<mix::SoundBank>(rate);
  mixer_ = std::make_unique<mix::Mixer>(*bank_);
}

void WebMix::startVoice(VoiceId id, const std::string& name, double fromMs, Repeat repeat) {
  if (mixer_) mixer_->start(id, bank_->indexOf(name), fromMs, repeat);
}

void WebMix::stopVoice(VoiceId id) {
  if (mixer_) mixer_->stop(id);
}

void WebMix::busVolume(SoundBus bus, double volume) {
  if (mixer_) mixer_->setVolume(bus, volume);
}

const float* WebMix::render(std::size_t frames) {
  if (!mixer_ || frames == 0) return nullptr;
  // Never shrinks; the returned pointer holds only until the next render, which overwrites or
  // reallocates the samples.
  if (buffer_.size() < frames) buffer_.resize(frames);
  mixer_->render(buffer_.data(), frames);
  return buffer_.data();
}

bool WebMix::prepareNext() {
  return bank_ && bank_->renderNext();
}

}  // namespace zestrel::platform::web
