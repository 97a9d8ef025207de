/*
 * Opens an SDL output that pulls stereo float samples from the mixer. Open tries the default
 * driver, then SDL's dummy one; once Start unpauses the device, SDL calls Callback on its own
 * thread until the device is paused or closed.
 */
#include "platform/audio/AudioDevice.h"

#include <SDL2/SDL.h>

#include <string>

#include "platform/Log.h"

namespace plk::audio {

bool AudioDevice::Start() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  SDL_AudioSpec want{}, have{};
  want.freq = mixer_.SampleRate();
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 512;
  want.callback = &AudioDevice::Callback;
  want.userdata = this;
  // The final 0 allows no format changes, so SDL converts for the hardware and Callback can rely
  // on the format asked for.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (!device_) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

std::unique_ptr<AudioDevice> AudioDevice::Open(int sampleRate) {
  std::unique_ptr<AudioDevice> d(new AudioDevice(sampleRate));
  if (!d->Start()) {
    // No sound hardware (servers, CI): mix into SDL's dummy output instead.
    Log::Message(std::string("Audio: no device (") + SDL_GetError() + "), using the dummy output");
    // Set before the retry because SDL picks its driver when the audio subsystem starts.
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (!d->Start()) {
      Log::Warning(std::string("Audio: no output at all, playing silently: ") + SDL_GetError());
      return nullptr;
    }
  }
  Log::Message(std::string("Audio: ") + d->DriverName());
  return d;
}

AudioDevice::~AudioDevice() {
  if (!device_) return;
  SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// A frame is two 4-byte floats, so a buffer of 512 frames arrives as 4096 bytes.
void AudioDevice::Callback(void* self, unsigned char* stream, int bytes) {
  auto* d = static_cast<AudioDevice*>(self);
  float* out = reinterpret_cast<float*>(stream);
  const int frames = bytes / int(sizeof(float) * 2);
  d->mixer_.MixStereo(out, frames);
}

void AudioDevice::PauseAll(bool paused) {
  mixer_.SetPaused(paused);
  if (device_) SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

const char* AudioDevice::DriverName() const {
  const char* n = SDL_GetCurrentAudioDriver();
  return n ? n : "none";
}

}  // namespace plk::audio
