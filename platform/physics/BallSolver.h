#pragma once
#include <cstdint>
#include <vector>

#include "platform/Math.h"

namespace plk {

// The contacts of thousands of balls, solved together by our own projected Gauss-Seidel: a ball
// is a sphere with an isotropic inertia, so a contact is three short rows (the normal, and two
// friction rows bounded by the normal's current impulse), kept side by side with their bodies'
// indices. The surface rules are the world's: an allowed overlap, a capped push-out speed, a
// bounce above a threshold. The other side of a contact is another ball or a still or kinematic
// piece of the stage, which takes part with its velocity at the contact and infinite mass.
//
// Rows are kept in slabs across the balls' widest extent: a contact whose balls lie in one slab
// belongs to it, and no two slabs share a ball, so the slabs are solved at once; the contacts
// across a slab's edge lie inside the slabs of a second partition shifted by half a slab, solved
// at once after them. The slabs depend only on the balls' places, never on the number of
// threads, so a run is the same on any number of cores.
class BallSolver {
 public:
  struct Settings {
    float erp = 0.2f;               // share of an overlap pushed out in one step
    float surfaceLayer = 0.001f;    // m of overlap left alone
    float maxCorrectingVel = 0.5f;  // m/s at most when pushing an overlap apart
    float sor = 1.0f;               // over-relaxation of each row's correction
    int iterations = 10;
    float warm = 0.8f;  // share of last step's impulses a contact starts from
  };

  static constexpr uint32_t kStill = 0xffffffffu;  // the other side is a piece of the stage

  // Starts a step of length h.
  void Reset(const Settings& settings, float h);
  // A ball: its centre, its velocity at the start of the step with this step's forces already
  // added, and its inverse mass and inverse moment of inertia. Returns its index.
  uint32_t AddBody(Vec3 centre, Vec3 velocity, Vec3 spin, float inverseMass, float inverseInertia);
  // A contact at `point` with `normal` pointing from b towards a, overlapping by `depth`. For a
  // still b, `stillVelocity` is the piece's velocity at the point. The approach speed that decides
  // a bounce is read from `before`, the relative normal speed before this step's forces. `key`
  // names the contact from step to step (the same two things touching at the same place): a
  // contact that goes on starts from the impulses it ended the last step with, so that a deep
  // heap, which ten iterations cannot settle in one step, settles over a few.
  void AddContact(uint32_t a, uint32_t b, Vec3 point, Vec3 normal, float depth, float friction, float bounce,
                  float bounceThreshold, Vec3 stillVelocity, float before, uint64_t key);

  void Solve();
  // Gives back the buffers sized for the largest step so far.
  void ReleaseMemory();

  Vec3 Velocity(uint32_t body) const { return bodies_[place_[body]].v; }
  Vec3 Spin(uint32_t body) const { return bodies_[place_[body]].w; }

 private:
  struct Body {
    Vec3 v, w;
    float inverseMass = 0, inverseInertia = 0;
  };
  // One contact's three rows. A ball's contact normal passes through its centre, so the normal
  // row moves the balls without turning them; the friction rows turn them through the arms.
  struct Row {
    uint64_t key;
    uint32_t a, b;
    Vec3 n, t1, t2;
    Vec3 ra, rb;         // from each ball's centre to the point
    float kn, kt1, kt2;  // inverse effective masses, times the over-relaxation
    float targetN, targetT1, targetT2;
    float friction;
    float ln = 0, lt1 = 0, lt2 = 0;  // impulses so far
  };
  struct Warm {
    uint64_t key = 0;  // 0: empty
    float normal = 0;
    Vec3 friction;  // the friction impulse as a vector, whatever directions the rows take next
  };
  void SolveRow(Row& r);
  // Gives a and b (b: none when it is still) the impulse p at the contact, through its arms.
  static void Push(const Row& r, Body& a, Body& b, Vec3 p);
  const Warm* FindWarm(uint64_t key) const;
  void KeepWarm();
  void SolveRange(uint32_t begin, uint32_t end, bool forward);
  void Partition();

  Settings settings_;
  std::vector<Body> bodies_;   // in slab order while solving, so that threads write apart
  std::vector<Body> unsorted_;  // as added
  std::vector<uint32_t> place_;  // by body as added: its place in bodies_
  std::vector<Vec3> centres_;
  std::vector<Row> rows_;
  std::vector<Row> sorted_;
  std::vector<uint32_t> rowKey_;      // each row's bucket
  std::vector<uint32_t> ballSlab_;    // each ball's slab of the first partition
  std::vector<uint32_t> slabStarts_;  // bucket k's rows in sorted_: [slabStarts_[k], slabStarts_[k + 1])
  std::vector<uint32_t> at_;
  std::vector<uint32_t> histogram_;
  std::vector<float> edges_, middles_;  // the two partitions' inner edges along the axis
  uint32_t slabs_ = 1, shifted_ = 1;
  float h_ = 1.0f / 60.0f;
  std::vector<Warm> warm_, nextWarm_;  // open addressing by key, a power of two in size
};

}  // namespace plk
