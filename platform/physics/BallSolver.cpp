#include "platform/physics/BallSolver.h"

#include <algorithm>
#include <cmath>

#include "platform/Jobs.h"

namespace plk {
namespace {

// Two directions across a unit normal, chosen as the engine chooses them.
void PlaneSpace(Vec3 n, Vec3& p, Vec3& q) {
  if (std::abs(n.z) > 0.70710678f) {
    float a = n.y * n.y + n.z * n.z, k = 1 / std::sqrt(a);
    p = {0, -n.z * k, n.y * k};
    q = {a * k, -n.x * p.z, n.x * p.y};
  } else {
    float a = n.x * n.x + n.y * n.y, k = 1 / std::sqrt(a);
    p = {-n.y * k, n.x * k, 0};
    q = {-n.z * p.y, n.z * p.x, a * k};
  }
}

// Spreads a contact's key over the table's slots.
uint64_t Mix(uint64_t key) {
  key ^= key >> 33;
  key *= 0xff51afd7ed558ccdull;
  return key ^ (key >> 33);
}

// Slabs narrower than this many of the largest ball's diameters would leave most contacts
// across their edges.
constexpr float kSlabDiameters = 2.5f;
constexpr uint32_t kMostSlabs = 16;

}  // namespace

void BallSolver::Reset(const Settings& settings, float h) {
  settings_ = settings;
  h_ = h;
  bodies_.clear();
  unsorted_.clear();
  centres_.clear();
  rows_.clear();
}

uint32_t BallSolver::AddBody(Vec3 centre, Vec3 velocity, Vec3 spin, float inverseMass, float inverseInertia) {
  unsorted_.push_back({velocity, spin, inverseMass, inverseInertia});
  centres_.push_back(centre);
  return uint32_t(unsorted_.size() - 1);
}

void BallSolver::AddContact(uint32_t a, uint32_t b, Vec3 point, Vec3 normal, float depth, float friction,
                            float bounce, float bounceThreshold, Vec3 stillVelocity, float before, uint64_t key) {
  Row r;
  r.key = key;
  r.a = a;
  r.b = b;
  r.n = normal;
  PlaneSpace(normal, r.t1, r.t2);
  const Body& A = unsorted_[a];
  r.ra = point - centres_[a];
  float kn = A.inverseMass;
  float kt1 = A.inverseMass + A.inverseInertia * Cross(r.ra, r.t1).LengthSq();
  float kt2 = A.inverseMass + A.inverseInertia * Cross(r.ra, r.t2).LengthSq();
  const bool still = b == kStill;
  if (!still) {
    const Body& B = unsorted_[b];
    r.rb = point - centres_[b];
    kn += B.inverseMass;
    kt1 += B.inverseMass + B.inverseInertia * Cross(r.rb, r.t1).LengthSq();
    kt2 += B.inverseMass + B.inverseInertia * Cross(r.rb, r.t2).LengthSq();
  }
  const float sor = settings_.sor;
  r.kn = kn > 0 ? sor / kn : 0;
  r.kt1 = kt1 > 0 ? sor / kt1 : 0;
  r.kt2 = kt2 > 0 ? sor / kt2 : 0;
  float push = settings_.erp / h_ * std::max(0.0f, depth - settings_.surfaceLayer);
  push = std::min(push, settings_.maxCorrectingVel);
  if (bounce > 0 && bounceThreshold >= 0 && -before > bounceThreshold) push = std::max(push, -bounce * before);
  const Vec3 u = still ? stillVelocity : Vec3{};
  r.targetN = push + Dot(r.n, u);
  r.targetT1 = Dot(r.t1, u);
  r.targetT2 = Dot(r.t2, u);
  r.friction = friction;
  if (const Warm* w = FindWarm(key)) {
    r.ln = w->normal * settings_.warm;
    const float bound = friction * r.ln;
    r.lt1 = std::clamp(Dot(w->friction, r.t1) * settings_.warm, -bound, bound);
    r.lt2 = std::clamp(Dot(w->friction, r.t2) * settings_.warm, -bound, bound);
  }
  rows_.push_back(r);
}

const BallSolver::Warm* BallSolver::FindWarm(uint64_t key) const {
  if (warm_.empty() || key == 0) return nullptr;
  const size_t mask = warm_.size() - 1;
  for (size_t i = Mix(key) & mask;; i = (i + 1) & mask) {
    if (warm_[i].key == key) return &warm_[i];
    if (warm_[i].key == 0) return nullptr;
  }
}

// The impulses each contact ended the step with, for the next step.
void BallSolver::KeepWarm() {
  size_t size = 16;
  while (size < 2 * sorted_.size()) size *= 2;
  nextWarm_.assign(size, Warm{});
  const size_t mask = size - 1;
  for (const Row& r : sorted_) {
    if (r.key == 0 || r.ln <= 0) continue;
    size_t i = Mix(r.key) & mask;
    while (nextWarm_[i].key != 0 && nextWarm_[i].key != r.key) i = (i + 1) & mask;
    nextWarm_[i] = {r.key, r.ln, r.t1 * r.lt1 + r.t2 * r.lt2};
  }
  warm_.swap(nextWarm_);
}

void BallSolver::SolveRow(Row& r) {
  Body& A = bodies_[r.a];
  Body none{};  // a still side: its inverse mass and inertia are 0, so it takes nothing
  Body& B = r.b == kStill ? none : bodies_[r.b];
  const float ln = std::max(0.0f, r.ln + (r.targetN - Dot(r.n, A.v - B.v)) * r.kn);
  const Vec3 pn = r.n * (ln - r.ln);
  r.ln = ln;
  A.v += pn * A.inverseMass;
  B.v -= pn * B.inverseMass;
  // Both friction rows from the same velocities at the point, bounded by the normal impulse.
  const Vec3 slip = A.v + Cross(A.w, r.ra) - B.v - Cross(B.w, r.rb);
  const float bound = r.friction * ln;
  const float l1 = std::clamp(r.lt1 + (r.targetT1 - Dot(r.t1, slip)) * r.kt1, -bound, bound);
  const float l2 = std::clamp(r.lt2 + (r.targetT2 - Dot(r.t2, slip)) * r.kt2, -bound, bound);
  const Vec3 pt = r.t1 * (l1 - r.lt1) + r.t2 * (l2 - r.lt2);
  r.lt1 = l1;
  r.lt2 = l2;
  Push(r, A, B, pt);
}

void BallSolver::Push(const Row& r, Body& a, Body& b, Vec3 p) {
  a.v += p * a.inverseMass;
  a.w += Cross(r.ra, p) * a.inverseInertia;
  b.v -= p * b.inverseMass;
  b.w -= Cross(r.rb, p) * b.inverseInertia;
}

void BallSolver::SolveRange(uint32_t begin, uint32_t end, bool forward) {
  if (forward) {
    for (uint32_t i = begin; i < end; ++i) SolveRow(sorted_[i]);
  } else {
    for (uint32_t i = end; i-- > begin;) SolveRow(sorted_[i]);
  }
}

// Sorts the rows into the slabs of two partitions across the balls' widest extent. The first's
// edges are put where they share the rows out evenly (a heap is dense in places), each slab at
// least kSlabDiameters contacts wide; the second's edges lie halfway between the first's, so a
// contact across an edge of the first lies inside a slab of the second. Within a slab the rows
// keep the order they came in.
void BallSolver::Partition() {
  const size_t n = rows_.size();
  Vec3 lo = centres_.empty() ? Vec3{} : centres_[0], hi = lo;
  for (const Vec3& c : centres_) {
    lo = {std::min(lo.x, c.x), std::min(lo.y, c.y), std::min(lo.z, c.z)};
    hi = {std::max(hi.x, c.x), std::max(hi.y, c.y), std::max(hi.z, c.z)};
  }
  const Vec3 extent = hi - lo;
  const int axis = extent.x >= extent.y ? (extent.x >= extent.z ? 0 : 2) : (extent.y >= extent.z ? 1 : 2);
  auto along = [axis](const Vec3& v) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; };
  // A contact between two balls spans at most the distance of their centres; one with a still
  // piece belongs to its one ball.
  float reach = 0;
  for (const Row& r : rows_)
    if (r.b != kStill) reach = std::max(reach, std::abs(along(centres_[r.a]) - along(centres_[r.b])));
  const float origin = along(lo), span = along(extent);
  edges_.clear();
  middles_.clear();
  if (span > 0 && n > 0) {
    constexpr int kBins = 512;
    const float bin = span / kBins;
    histogram_.assign(kBins, 0);
    for (const Row& r : rows_) ++histogram_[std::clamp(int((along(centres_[r.a]) - origin) / bin), 0, kBins - 1)];
    const float narrowest = std::max(kSlabDiameters * reach, bin);
    const size_t share = std::max<size_t>(1, n / kMostSlabs);
    size_t count = 0;
    float last = origin;
    for (int k = 0; k + 1 < kBins && edges_.size() + 1 < kMostSlabs; ++k) {
      count += histogram_[size_t(k)];
      const float edge = origin + float(k + 1) * bin;
      if (count >= share * (edges_.size() + 1) && edge - last >= narrowest && origin + span - edge >= narrowest) {
        edges_.push_back(edge);
        last = edge;
      }
    }
    for (size_t e = 0; e + 1 < edges_.size(); ++e) middles_.push_back(0.5f * (edges_[e] + edges_[e + 1]));
  }
  const uint32_t slabs = uint32_t(edges_.size() + 1), shifted = uint32_t(middles_.size() + 1);
  auto slabOf = [&](uint32_t body, const std::vector<float>& edges) {
    return uint32_t(std::upper_bound(edges.begin(), edges.end(), along(centres_[body])) - edges.begin());
  };
  // Buckets: the first partition's slabs, then the second's, then the rows of neither (none while
  // every contact is narrower than half the narrowest slab).
  const uint32_t buckets = slabs + shifted + 1;
  rowKey_.resize(n);
  slabStarts_.assign(buckets + 1, 0);
  for (size_t i = 0; i < n; ++i) {
    const Row& r = rows_[i];
    const uint32_t sa = slabOf(r.a, edges_), sb = r.b == kStill ? sa : slabOf(r.b, edges_);
    uint32_t k = sa;
    if (sa != sb) {
      const uint32_t ha = slabOf(r.a, middles_), hb = slabOf(r.b, middles_);
      k = ha == hb ? slabs + ha : buckets - 1;
    }
    rowKey_[i] = k;
    ++slabStarts_[k + 1];
  }
  for (uint32_t k = 0; k < buckets; ++k) slabStarts_[k + 1] += slabStarts_[k];
  // The balls in the order of their slabs, so that the threads write to memory apart.
  const size_t count = unsorted_.size();
  at_.assign(slabs + 1, 0);
  ballSlab_.resize(count);
  for (uint32_t i = 0; i < count; ++i) ++at_[(ballSlab_[i] = slabOf(i, edges_)) + 1];
  for (uint32_t k = 0; k < slabs; ++k) at_[k + 1] += at_[k];
  place_.resize(count);
  bodies_.resize(count);
  for (uint32_t i = 0; i < count; ++i) {
    place_[i] = at_[ballSlab_[i]]++;
    bodies_[place_[i]] = unsorted_[i];
  }
  at_.assign(slabStarts_.begin(), slabStarts_.end() - 1);
  sorted_.resize(n);
  for (size_t i = 0; i < n; ++i) {
    Row& r = sorted_[at_[rowKey_[i]]++];
    r = rows_[i];
    r.a = place_[r.a];
    if (r.b != kStill) r.b = place_[r.b];
  }
  slabs_ = slabs;
  shifted_ = shifted;
}

void BallSolver::Solve() {
  Partition();
  // The impulses carried over from the last step, given at once.
  for (const Row& r : sorted_) {
    if (r.ln == 0 && r.lt1 == 0 && r.lt2 == 0) continue;
    Body none{};
    Push(r, bodies_[r.a], r.b == kStill ? none : bodies_[r.b], r.n * r.ln + r.t1 * r.lt1 + r.t2 * r.lt2);
  }
  const uint32_t slabs = slabs_, shifted = shifted_;
  for (int it = 0; it < settings_.iterations; ++it) {
    // Alternating the sweep's direction keeps the first rows from always having the last word.
    const bool forward = it % 2 == 0;
    Jobs::ParallelFor(slabs, [&](size_t s) { SolveRange(slabStarts_[s], slabStarts_[s + 1], forward); });
    Jobs::ParallelFor(shifted, [&](size_t s) {
      SolveRange(slabStarts_[slabs + s], slabStarts_[slabs + s + 1], forward);
    });
    SolveRange(slabStarts_[slabs + shifted], slabStarts_[slabs + shifted + 1], forward);
  }
  KeepWarm();
}

void BallSolver::ReleaseMemory() {
  *this = BallSolver{};
}

}  // namespace plk
