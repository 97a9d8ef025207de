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
    cells_.resize(n);
    float largest = 0;
    for (const Sphere& s : spheres) largest = std::max(largest, s.radius);
    cell_ = std::max(2 * largest, 1e-4f);
    inverse_ = 1 / cell_;
    size_t size = 16;
    while (size < 2 * n) size *= 2;
    mask_ = uint32_t(size - 1);
    starts_.assign(size + 1, 0);
    for (size_t i = 0; i < n; ++i) {
      cells_[i] = CellOf(spheres[i].centre);
      ++starts_[Bucket(cells_[i]) + 1];
    }
    for (size_t b = 0; b < size; ++b) starts_[b + 1] += starts_[b];
    order_.resize(n);
    fill_.assign(starts_.begin(), starts_.end() - 1);
    for (size_t i = 0; i < n; ++i) order_[fill_[Bucket(cells_[i])]++] = uint32_t(i);
  }

  // fn(i, j) once for every two spheres that overlap or touch, i the one whose cell comes first
  // (the lower index within one cell). Pairs are found from spheres [begin, end) as their i, so
  // disjoint ranges split the work.
  template <class Fn>
  void ForEachPair(size_t begin, size_t end, Fn&& fn) const {
    const std::vector<Sphere>& s = *spheres_;
    for (size_t i = begin; i < end; ++i) {
      const Cell c = cells_[i];
      for (const Cell& o : kAhead) {
        const Cell at{c.x + o.x, c.y + o.y, c.z + o.z};
        const bool own = o.x == 0 && o.y == 0 && o.z == 0;
        const uint32_t b = Bucket(at);
        for (uint32_t k = starts_[b]; k < starts_[b + 1]; ++k) {
          const uint32_t j = order_[k];
          if ((own && j <= i) || !(cells_[j] == at)) continue;
          const float r = s[i].radius + s[j].radius;
          if ((s[i].centre - s[j].centre).LengthSq() <= r * r) fn(uint32_t(i), j);
        }
      }
    }
  }
  size_t size() const { return cells_.size(); }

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
    return double(b.x - a.x + 1) * double(b.y - a.y + 1) * double(b.z - a.z + 1) <= double(cells_.size());
  }

  // fn(i) for every sphere whose bounding box meets the box [lo, hi], each once: in cell order
  // when the box is Sparse, else in input order.
  template <class Fn>
  void ForEachInBox(Vec3 lo, Vec3 hi, Fn&& fn) const {
    if (!Sparse(lo, hi)) {
      for (uint32_t i = 0; i < cells_.size(); ++i)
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
            const uint32_t i = order_[k];
            if (cells_[i] == at && Meets(i, lo, hi)) fn(i);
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
  std::vector<Cell> cells_;       // by sphere
  std::vector<uint32_t> starts_;  // by bucket: where its spheres begin in order_
  std::vector<uint32_t> fill_;
  std::vector<uint32_t> order_;   // sphere indices sorted by bucket
};

}  // namespace plk
