#pragma once
// Plain 2D/3D value types of the UI space: origin at the lower left, y up, units are screen pixels
// unless a canvas scale says otherwise.
#include <algorithm>
#include <cmath>
#include <optional>

namespace platform {

struct Vec2 {
  float x = 0, y = 0;
  friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
  friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
  friend Vec2 operator*(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
  friend Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
  friend bool operator==(Vec2 a, Vec2 b) = default;
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  friend bool operator==(Vec3 a, Vec3 b) = default;
};

// An axis-aligned rectangle given by its lower-left corner and size.
struct Rect {
  float x = 0, y = 0, w = 0, h = 0;
  Vec2 min() const { return {x, y}; }
  Vec2 max() const { return {x + w, y + h}; }
  Vec2 size() const { return {w, h}; }
  bool contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x < x + w && p.y < y + h; }
  bool empty() const { return !(w > 0 && h > 0); }
  friend bool operator==(const Rect& a, const Rect& b) = default;
};

// The part of `a` that lies in `b`; empty (zero size) when they do not overlap.
inline Rect intersection(const Rect& a, const Rect& b) {
  const float x0 = a.x > b.x ? a.x : b.x, y0 = a.y > b.y ? a.y : b.y;
  const float x1 = a.x + a.w < b.x + b.w ? a.x + a.w : b.x + b.w;
  const float y1 = a.y + a.h < b.y + b.h ? a.y + a.h : b.y + b.h;
  if (!(x1 > x0 && y1 > y0)) return {x0, y0, 0, 0};
  return {x0, y0, x1 - x0, y1 - y0};
}

// 2D affine transform: p' = (a*x + c*y + tx, b*x + d*y + ty).
struct Affine {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  static Affine translate(Vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }
  static Affine scale(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
  static Affine rotate_degrees(float deg) {
    // Most objects are not turned: the same matrix as cos(0) and sin(0) give, without computing them.
    if (deg == 0) return {1, 0, -0.0f, 1, 0, 0};
    const double r = deg * 3.14159265358979323846 / 180.0;
    const float cs = float(std::cos(r)), sn = float(std::sin(r));
    return {cs, sn, -sn, cs, 0, 0};
  }

  Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }

  friend Affine operator*(const Affine& m, const Affine& n) {  // m after n
    return {m.a * n.a + m.c * n.b, m.b * n.a + m.d * n.b,
            m.a * n.c + m.c * n.d, m.b * n.c + m.d * n.d,
            m.a * n.tx + m.c * n.ty + m.tx, m.b * n.tx + m.d * n.ty + m.ty};
  }

  // The inverse, or nothing when the transform collapses the plane (a zero scale).
  std::optional<Affine> inverse() const {
    const double det = double(a) * d - double(b) * c;
    if (std::abs(det) < 1e-12) return std::nullopt;
    const double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    return Affine{float(ia), float(ib), float(ic), float(id),
                  float(-(ia * tx + ic * ty)), float(-(ib * tx + id * ty))};
  }
};

}  // namespace platform
