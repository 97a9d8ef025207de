/*
 * Routes the game's sound requests to one mixer, either the open device's or a silent one that
 * nothing pulls samples from. Both live in one shared state with the play history, and Open and
 * Close swap them while the history carries over. The silent mixer has no clock of its own, so it
 * is caught up with game time before each play or pause change.
 */
#include "platform/audio/Sfx.h"

#include <algorithm>
#include <iterator>
#include <memory>

#include "platform/App.h"
#include "platform/Harness.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/audio/AudioDevice.h"
#include "platform/render/Camera.h"

namespace plk {

namespace {

struct State {
  std::unique_ptr<audio::AudioDevice> device;
  // The silent output: the same mixer and limits, pulled along the game clock instead of a device.
  std::unique_ptr<audio::Mixer> silent;
  double silentClock = 0;
  std::vector<Sfx::PlayRecord> history;
};

State& S() {
  static State s;
  return s;
}

// Null before Open and after Close, so callers check for it.
audio::Mixer* CurrentMixer() {
  State& s = S();
  if (s.device) return &s.device->GetMixer();
  return s.silent.get();
}

// Advances the silent mixer to the game's unscaled clock so its voice gaps and counts stay true.
void CatchUpSilent() {
  State& s = S();
  if (!s.silent) return;
  const double now = Time::unscaledTime();
  const double elapsed = std::min(now - s.silentClock, 1.0);  // a long stall only needs the voices ended
  // Moves on even while the mixer is paused, when Advance does nothing, so paused time is not
  // replayed on resume.
  s.silentClock = now;
  int frames = int(elapsed * s.silent->SampleRate());
  if (frames <= 0) return;
  s.silent->Advance(frames);
}

void SetPausedAll(bool paused) {
  State& s = S();
  if (s.device) s.device->PauseAll(paused);
  if (s.silent) {
    // Catch up before switching, so the time elapsed so far counts under the old state.
    CatchUpSilent();
    s.silent->SetPaused(paused);
  }
}

Json HistoryJson() {
  Json plays = Json::Array();
  for (const Sfx::PlayRecord& r : S().history) {
    Json o = Json::Object();
    o.Set("name", r.name);
    o.Set("time", r.time);
    o.Set("accepted", r.accepted);
    plays.push_back(std::move(o));
  }
  Json d = Json::Object();
  d.Set("plays", std::move(plays));
  d.Set("count", static_cast<int64_t>(S().history.size()));
  d.Set("paused", Sfx::paused());
  d.Set("muted", Sfx::muted());
  d.Set("music", std::string(audio::MusicName(Sfx::music())));
  return d;
}

}  // namespace

void Sfx::Open(bool headless) {
  Close();
  State& s = S();
  if (!headless) s.device = audio::AudioDevice::Open();
  if (!s.device) {
    s.silent = std::make_unique<audio::Mixer>(24000);
    s.silent->SetMusicRendered(false);
    // Start from now, or the first catch-up would count time from before the mixer existed.
    s.silentClock = Time::unscaledTime();
  }
  App::AudioPauseHook() = [](bool paused) { SetPausedAll(paused); };
  // The hook only hears later changes, so a pause already in force is applied here.
  if (App::audioPaused()) SetPausedAll(true);
  Harness::AddDumpSection("audio", HistoryJson);
}

void Sfx::Close() {
  State& s = S();
  s.device.reset();
  s.silent.reset();
  App::AudioPauseHook() = nullptr;
}

bool Sfx::Play(audio::SoundId id, float volume, float pitch, float pan) {
  audio::Mixer* mixer = CurrentMixer();
  if (!mixer) return false;
  // The minimum gap is measured on the mixer's clock: Button's 0.05 s is about 1200 samples at
  // 24000 Hz.
  CatchUpSilent();
  const bool accepted = mixer->Play(id, volume, pitch, pan);
  auto& h = S().history;
  // Refused plays take a slot too; the 33rd entry pushes out the oldest.
  if (h.size() >= kHistory) h.erase(h.begin());
  h.push_back({audio::SoundName(id), Time::time(), accepted});
  return accepted;
}

bool Sfx::Play(std::string_view name, float volume, float pitch, float pan) {
  for (int i = 0; i < audio::kSoundCount; ++i)
    if (name == audio::SoundName(audio::SoundId(i))) return Play(audio::SoundId(i), volume, pitch, pan);
  Log::Warning("Sfx: no sound named " + std::string(name));
  return false;
}

float Sfx::ScalePitch(int step) {
  static constexpr float kSteps[] = {0.7492f, 0.8409f, 1.0f, 1.1225f, 1.2599f};  // 2^(semitones / 12)
  constexpr int n = static_cast<int>(std::size(kSteps));
  // The second modulo brings negative steps into range: -1 gives 4, so 1.2599.
  return kSteps[((step % n) + n) % n];
}

float Sfx::PanAt(const Vec3& world) {
  const Camera* camera = Camera::main();
  Vec2 screen;
  if (!camera || !camera->WorldToScreenPoint(world, {2, 2}, screen)) return 0;
  // On a view 2 wide the centre is x = 1; x = 1.5 pans 0.35, and points off screen stop at the
  // edge value.
  return std::clamp((screen.x - 1) * kPanWidth, -kPanWidth, kPanWidth);
}

// The choice is not stored here, so without a mixer it is lost.
void Sfx::SetMusic(audio::MusicId id) {
  if (audio::Mixer* m = CurrentMixer()) m->SetMusic(id);
}

audio::MusicId Sfx::music() {
  audio::Mixer* m = CurrentMixer();
  return m ? m->Music() : audio::MusicId::None;
}

void Sfx::SetMuted(bool muted) {
  if (audio::Mixer* m = CurrentMixer()) m->SetMuted(muted);
}

void Sfx::SetVolume(float volume) {
  if (audio::Mixer* m = CurrentMixer()) m->SetVolume(volume);
}

bool Sfx::muted() {
  audio::Mixer* m = CurrentMixer();
  return m && m->Muted();
}

bool Sfx::paused() {
  audio::Mixer* m = CurrentMixer();
  return m && m->Paused();
}

const std::vector<Sfx::PlayRecord>& Sfx::History() { return S().history; }
void Sfx::ResetHistory() { S().history.clear(); }

}  // namespace plk
