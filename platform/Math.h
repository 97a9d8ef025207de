/*
 * Defines the small value types for vectors, rotations, colours and transforms, with the short
 * operations inline and the longer ones declared here. Rotations are quaternions in which the
 * right-hand factor of a product acts first, and Mat4 follows the same order. Angles enter and
 * leave in degrees and are turned into radians just around the trigonometric calls. Most rotation
 * code relies on unit quaternions, which AxisAngle and Euler produce and Normalized restores.
 */
#pragma once
#include <algorithm>
#include <cmath>

// Game-space math: y up, z forward into the screen, left-handed, angles in degrees at the API.
namespace plk {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  Vec2 operator*(float s) const { return {x * s, y * s}; }
  // Compares components exactly, with no tolerance, so values reached by different arithmetic may
  // differ.
  bool operator==(const Vec2&) const = default;
  float Length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  Vec3 operator+(const Vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
  Vec3 operator-(const Vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
  Vec3 operator-() const { return {-x, -y, -z}; }
  Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vec3& operator+=(const Vec3& o) { x += o.x; y += o.y; z += o.z; return *this; }
  Vec3& operator-=(const Vec3& o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
  Vec3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
  bool operator==(const Vec3&) const = default;
  float Length() const { return std::sqrt(x * x + y * y + z * z); }
  float LengthSq() const { return x * x + y * y + z * z; }
  // A vector too short to divide by safely gives the zero vector instead of infinities or NaN.
  Vec3 Normalized() const { float l = Length(); return l > 1e-12f ? *this / l : Vec3{}; }
  static Vec3 Scale(const Vec3& a, const Vec3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
};

inline Vec3 operator*(float s, const Vec3& v) { return v * s; }
inline float Dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// Order matters, as swapping the arguments negates the result. Cross of (1,0,0) and (0,1,0) is
// (0,0,1).
inline Vec3 Cross(const Vec3& a, const Vec3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float Distance(const Vec3& a, const Vec3& b) { return (a - b).Length(); }
// t is not clamped, so values outside 0 to 1 extrapolate beyond the end points.
inline Vec3 Lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * t; }
inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }
// The upper bound is applied last, so hi wins if the bounds are ever crossed.
inline float Clamp(float v, float lo, float hi) { return std::min(std::max(v, lo), hi); }
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }

// An angle in degrees brought into [0, 360).
inline float WrapAngle360(float deg) {
  // fmod keeps the sign of its input: -30 stays -30 and the next line lifts it to 330.
  float r = std::fmod(deg, 360.0f);
  if (r < 0) r += 360.0f;
  // A tiny negative such as -0.000001 plus 360 rounds to exactly 360 in float, which would break
  // the half-open range.
  if (r >= 360.0f) r -= 360.0f;
  return r;
}

struct Quat {
  float x = 0, y = 0, z = 0, w = 1;
  constexpr Quat() = default;
  constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

  static Quat Identity() { return {}; }
  // The axis may have any length but must not be zero. The quaternion stores the half angle: 90
  // degrees about y gives (0, 0.7071, 0, 0.7071).
  static Quat AxisAngle(const Vec3& axis, float deg) {
    Vec3 a = axis.Normalized();
    float h = deg * kDeg2Rad * 0.5f, s = std::sin(h);
    return {a.x * s, a.y * s, a.z * s, std::cos(h)};
  }
  // Euler angles in degrees, applied about z, then x, then y.
  static Quat Euler(float xDeg, float yDeg, float zDeg) {
    // The rightmost factor acts first, which gives the z, x, y order. ToEuler assumes this same
    // order, so the two must change together.
    return AxisAngle({0, 1, 0}, yDeg) * AxisAngle({1, 0, 0}, xDeg) * AxisAngle({0, 0, 1}, zDeg);
  }
  static Quat Euler(const Vec3& e) { return Euler(e.x, e.y, e.z); }

  // Combines two rotations, applying q first and this one second. The product is not commutative.
  Quat operator*(const Quat& q) const {
    return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y - x * q.z + y * q.w + z * q.x,
            w * q.z + x * q.y - y * q.x + z * q.w, w * q.w - x * q.x - y * q.y - z * q.z};
  }
  // Rotates v without building a matrix, using v + 2w(u x v) + 2u x (u x v), where u is the x, y,
  // z part. This holds for unit quaternions.
  Vec3 operator*(const Vec3& v) const {
    Vec3 u{x, y, z};
    Vec3 t = Cross(u, v) * 2.0f;
    return v + t * w + Cross(u, t);
  }
  // Equals the inverse rotation as long as the quaternion has unit length.
  Quat Conjugate() const { return {-x, -y, -z, w}; }
  Quat Normalized() const {
    float l = std::sqrt(x * x + y * y + z * z + w * w);
    // A quaternion of near-zero length has no direction to keep, so it becomes the identity
    // rotation.
    return l > 1e-12f ? Quat{x / l, y / l, z / l, w / l} : Quat{};
  }
  // Each angle read back in [0, 360); the x angle is taken from [-90, 90].
  Vec3 ToEuler() const;
  // Row-major 3x3 rotation matrix.
  void ToMatrix(float m[3][3]) const;
};

inline float Dot(const Quat& a, const Quat& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
Quat Slerp(const Quat& a, const Quat& b, float t);
float AngleBetween(const Quat& a, const Quat& b);  // degrees

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  bool operator==(const Color&) const = default;
  // Blends alpha along with the colour channels and does not clamp t.
  static Color Lerp(const Color& p, const Color& q, float t) {
    return {p.r + (q.r - p.r) * t, p.g + (q.g - p.g) * t, p.b + (q.b - p.b) * t, p.a + (q.a - p.a) * t};
  }
};

// Column-major 4x4, as GL expects.
struct Mat4 {
  // The element at row r, column c is m[c * 4 + r], which puts the translation in 12, 13 and 14.
  // The default is the identity, which Inverse relies on for its fallback.
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  static Mat4 TRS(const Vec3& t, const Quat& r, const Vec3& s);
  Mat4 operator*(const Mat4& o) const;
  Vec3 TransformPoint(const Vec3& p) const;
  Vec3 TransformVector(const Vec3& v) const;
  Mat4 Inverse() const;
};

}  // namespace plk
