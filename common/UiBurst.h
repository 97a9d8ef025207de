#pragma once
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

namespace plk {
class Image;
}

// A screen's particle effect drawn on the canvas: a pool of small shapes or icons thrown out from
// the object's centre, shrinking and fading as they fly. With a `width`, the pieces start along a
// line of that width instead and fall under `gravity` while drifting sideways (confetti). Looping
// effects throw a new wave every `period` seconds until stopped.
class UiBurst : public plk::Component {
 public:
  struct Look {
    std::string icon{};  // empty: a circle (or a rectangle, see aspect)
    plk::Color color{1, 1, 1, 1};
    float size = 40;        // canvas units at launch
    float distance = 360;   // how far a piece flies, canvas units
    float lifetime = 0.8f;  // seconds
    float gravity = 0;      // downward drift added over the flight, canvas units
    int count = 16;
    std::vector<plk::Color> colors{};  // when set, the pieces take these in turn instead of `color`
    float aspect = 1;                  // height over width of a plain piece; not 1: a rectangle
    float spin = 0;                    // degrees a piece turns over its flight
    float width = 0;                   // launch line width for a falling shower, canvas units
  };

  Look look;
  bool loop = false;
  double period = 0.25;

  // Builds the pool under `parent`, centred at `pos`.
  static UiBurst* Build(const std::string& name, plk::GameObject* parent, plk::Vec2 pos, const Look& look);

  void Play();
  void Stop();
  bool isPlaying() const { return playing_; }
  int plays() const { return plays_; }

 private:
  void Wave();
  std::vector<plk::Image*> pieces_;
  bool playing_ = false;
  int plays_ = 0;
};
