#pragma once
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/Math.h"

namespace plk {

// A broadphase for many spheres whose cost follows their count, not how densely they are packed:
// each sphere goes into the cell of its centre in a uniform grid of cells as wide as the largest
// sphere, sorted by cell with a counting sort over a hashed table; a sphere then meets only the
// spheres of its own cell and of the 13 cells "ahead" of it, so each pair comes up once. The
// order of pairs depends only on the input order, so a run is repeatable.
class SphereGrid {
 public:
  struct Sphere {
    Vec3 centre;
    float radius = 0;
  };

  void Build(const std::vector<Sphere>& spheres) {
    spheres_ = &spheres;
    const size_t n = spheres.size();
    float largest = 0;
    for (const Sphere& s : spheres) largest = std::max(largest, s.radius);
    cell_ = std::max(2 * largest, 1e-4f);
    inverse_ = 1 / cell_;
    size_t size = 16;
    while (size < 2 * n) size *= 2;
    mask_ = uint32_t(size - 1);
    starts_.assign(size + 1, 0);
    buckets_.resize(n);
    for (size_t i = 0; i < n; ++i) {
      buckets_[i] = Bucket(CellOf(spheres[i].centre));
      ++starts_[buckets_[i] + 1];
    }
    for (size_t b = 0; b < size; ++b) starts_[b + 1] += starts_[b];
    // Each sphere's cell and place stored in bucket order, so that a bucket's spheres are read
    // together.
    sorted_.resize(n);
    fill_.assign(starts_.begin(), starts_.end() - 1);
    for (size_t i = 0; i < n; ++i)
      sorted_[fill_[buckets_[i]]++] = {CellOf(spheres[i].centre), spheres[i].centre, spheres[i].radius, uint32_t(i)};
  }

  // fn(i, j) once for every two spheres i and j that overlap or touch. Pairs are found from the
  // spheres at [begin, end) of the grid's own order (0 to size()), so disjoint ranges split the
  // work; the order depends only on the input.
  template <class Fn>
  void ForEachPair(size_t begin, size_t end, Fn&& fn) const {
    for (size_t k = begin; k < end; ++k) {
      const Entry& e = sorted_[k];
      for (const Cell& o : kAhead) {
        const Cell at{e.cell.x + o.x, e.cell.y + o.y, e.cell.z + o.z};
        const bool own = o.x == 0 && o.y == 0 && o.z == 0;
        const uint32_t b = Bucket(at);
        for (uint32_t m = own ? uint32_t(k) + 1 : starts_[b]; m < starts_[b + 1]; ++m) {
          const Entry& f = sorted_[m];
          if (!(f.cell == at)) continue;
          const float r = e.radius + f.radius;
          if ((e.centre - f.centre).LengthSq() <= r * r) fn(e.index, f.index);
        }
      }
    }
  }
  size_t size() const { return sorted_.size(); }

  // Whether sphere i's bounding box meets the box [lo, hi].
  bool Meets(uint32_t i, Vec3 lo, Vec3 hi) const {
    const Sphere& p = (*spheres_)[i];
    return p.centre.x + p.radius >= lo.x && p.centre.x - p.radius <= hi.x && p.centre.y + p.radius >= lo.y &&
           p.centre.y - p.radius <= hi.y && p.centre.z + p.radius >= lo.z && p.centre.z - p.radius <= hi.z;
  }
  // Whether the box [lo, hi] spans no more cells than there are spheres: then walking its cells
  // is cheaper than testing every sphere.
  bool Sparse(Vec3 lo, Vec3 hi) const {
    const Cell a = LowCell(lo), b = HighCell(hi);
    return double(b.x - a.x + 1) * double(b.y - a.y + 1) * double(b.z - a.z + 1) <= double(sorted_.size());
  }

  // fn(i) for every sphere whose bounding box meets the box [lo, hi], each once: in cell order
  // when the box is Sparse, else in input order.
  template <class Fn>
  void ForEachInBox(Vec3 lo, Vec3 hi, Fn&& fn) const {
    if (!Sparse(lo, hi)) {
      for (uint32_t i = 0; i < sorted_.size(); ++i)
        if (Meets(i, lo, hi)) fn(i);
      return;
    }
    const Cell a = LowCell(lo), b = HighCell(hi);
    for (int32_t x = a.x; x <= b.x; ++x)
      for (int32_t y = a.y; y <= b.y; ++y)
        for (int32_t z = a.z; z <= b.z; ++z) {
          const Cell at{x, y, z};
          const uint32_t bucket = Bucket(at);
          for (uint32_t k = starts_[bucket]; k < starts_[bucket + 1]; ++k) {
            const Entry& e = sorted_[k];
            if (e.cell == at && Meets(e.index, lo, hi)) fn(e.index);
          }
        }
  }

 private:
  struct Cell {
    int32_t x, y, z;
    bool operator==(const Cell&) const = default;
  };
  // The own cell first, then the 13 neighbours that come after it in x, then y, then z.
  static constexpr Cell kAhead[14] = {{0, 0, 0},  {1, -1, -1}, {1, -1, 0}, {1, -1, 1}, {1, 0, -1},
                                      {1, 0, 0},  {1, 0, 1},   {1, 1, -1}, {1, 1, 0},  {1, 1, 1},
                                      {0, 1, -1}, {0, 1, 0},   {0, 1, 1},  {0, 0, 1}};

  // The cells whose spheres can reach into a box: a sphere reaches half a cell out of its own.
  Cell LowCell(Vec3 lo) const { return CellOf(lo - Vec3{cell_, cell_, cell_} * 0.5f); }
  Cell HighCell(Vec3 hi) const { return CellOf(hi + Vec3{cell_, cell_, cell_} * 0.5f); }
  Cell CellOf(Vec3 p) const {
    return {int32_t(std::floor(p.x * inverse_)), int32_t(std::floor(p.y * inverse_)),
            int32_t(std::floor(p.z * inverse_))};
  }
  uint32_t Bucket(const Cell& c) const {
    return (uint32_t(c.x) * 73856093u ^ uint32_t(c.y) * 19349663u ^ uint32_t(c.z) * 83492791u) & mask_;
  }

  const std::vector<Sphere>* spheres_ = nullptr;
  float cell_ = 1, inverse_ = 1;
  uint32_t mask_ = 0;
  struct Entry {
    Cell cell;
    Vec3 centre;
    float radius;
    uint32_t index;  // in the input
  };
  std::vector<uint32_t> buckets_;  // by sphere
  std::vector<uint32_t> starts_;   // by bucket: where its spheres begin in sorted_
  std::vector<uint32_t> fill_;
  std::vector<Entry> sorted_;      // the spheres in bucket order
};

}  // namespace plk
