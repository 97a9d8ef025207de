#pragma once
#include <memory>

#include "platform/audio/Mixer.h"

namespace plk::audio {

// The SDL audio output feeding a Mixer. Falls back to SDL's dummy driver (sound is mixed and
// dropped) when the machine has no audio device, so the game runs the same everywhere.
class AudioDevice {
 public:
  // Null (and one log line) only when even the dummy driver fails.
  static std::unique_ptr<AudioDevice> Open(int sampleRate = 48000);
  ~AudioDevice();

  bool Play(SoundId id, float volume = 1, float pitch = 1, float pan = 0) { return mixer_.Play(id, volume, pitch, pan); }
  // Pauses and resumes all audio (the application pause and focus loss).
  void PauseAll(bool paused);
  void SetMuted(bool muted) { mixer_.SetMuted(muted); }
  void SetVolume(float volume) { mixer_.SetVolume(volume); }
  Mixer& GetMixer() { return mixer_; }
  const char* DriverName() const;

 private:
  AudioDevice(int sampleRate) : mixer_(sampleRate) {}
  bool Start();
  static void Callback(void* self, unsigned char* stream, int bytes);
  Mixer mixer_;
  unsigned device_ = 0;
};

}  // namespace plk::audio
