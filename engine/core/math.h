// Small value types of 2D geometry and colour.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace zk {

// Plain value types for 2D points, sizes, rectangles, affine maps and colours, with their
// arithmetic. Rect is built from Vec2 and Size, and Affine maps single points or whole rectangles,
// the latter through their corners. Input is kept as given: a negative size, for instance, is not
// corrected.
constexpr float kPi = 3.14159265358979323846f;
inline float DegToRad(float deg) {
  return deg * kPi / 180.0f;
}

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  Vec2& operator+=(Vec2 o) {
    x += o.x;
    y += o.y;
    return *this;
  }
  Vec2& operator-=(Vec2 o) {
    x -= o.x;
    y -= o.y;
    return *this;
  }
  // Exact and member by member, with no tolerance, so results that differ only by rounding compare
  // unequal.
  constexpr bool operator==(const Vec2&) const = default;
  float Length() const { return std::sqrt(x * x + y * y); }
  float Distance(Vec2 o) const { return (*this - o).Length(); }
};

struct Size {
  float width = 0, height = 0;
  constexpr Size() = default;
  constexpr Size(float w, float h) : width(w), height(h) {}
  constexpr bool operator==(const Size&) const = default;
};

struct Rect {
  Vec2 origin;
  Size size;
  constexpr Rect() = default;
  constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
  constexpr bool operator==(const Rect&) const = default;
  float MinX() const { return origin.x; }
  float MinY() const { return origin.y; }
  float MaxX() const { return origin.x + size.width; }
  float MaxY() const { return origin.y + size.height; }
  float MidX() const { return origin.x + size.width / 2; }
  float MidY() const { return origin.y + size.height / 2; }
  // Edges included, as a touch on a sprite's border counts as a hit.
  bool Contains(Vec2 p) const {
    return p.x >= MinX() && p.x <= MaxX() && p.y >= MinY() && p.y <= MaxY();
  }
  bool Intersects(const Rect& o) const {
    // Negates the four ways of lying apart. The comparisons are strict, so rectangles that only
    // share an edge intersect, such as x ranges 0 to 10 and 10 to 20.
    return !(MaxX() < o.MinX() || o.MaxX() < MinX() || MaxY() < o.MinY() || o.MaxY() < MinY());
  }
};

// Affine map: x' = a·x + c·y + tx, y' = b·x + d·y + ty.
struct Affine {
  // The defaults form the identity map, which Identity() and Inverse() rely on when they return
  // {}.
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  static constexpr Affine Identity() { return {}; }
  Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  // this ∘ other: first `other`, then this.
  Affine Then(const Affine& outer) const {
    // The result applies this map first and outer second: a scale by 2, then a shift by (10, 0),
    // takes (1, 0) to (12, 0).
    return {outer.a * a + outer.c * b,
            outer.b * a + outer.d * b,
            outer.a * c + outer.c * d,
            outer.b * c + outer.d * d,
            outer.a * tx + outer.c * ty + outer.tx,
            outer.b * tx + outer.d * ty + outer.ty};
  }
  Affine Inverse() const {
    float det = a * d - b * c;
    // A map that flattens the plane has no inverse; the identity is returned in place of a
    // division by zero.
    if (det == 0) return {};
    float inv = 1.0f / det;
    // For scale 2 with tx = 10, det is 4, the new a is 0.5 and the new tx is -20 / 4 = -5, so 12
    // goes back to 1.
    return {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
  }
  // Axis-aligned bounds of a transformed rectangle.
  Rect ApplyToRect(const Rect& r) const {
    // All four corners count, since a rotation can make any of them the extreme. A quarter turn (a
    // = 0, b = 1, c = -1, d = 0) of a 4 by 2 rectangle at the origin gives x from -2 to 0 and y
    // from 0 to 4.
    Vec2 p[4] = {Apply({r.MinX(), r.MinY()}), Apply({r.MaxX(), r.MinY()}),
                 Apply({r.MinX(), r.MaxY()}), Apply({r.MaxX(), r.MaxY()})};
    float minx = p[0].x, maxx = p[0].x, miny = p[0].y, maxy = p[0].y;
    for (const Vec2& q : p) {
      minx = std::min(minx, q.x);
      maxx = std::max(maxx, q.x);
      miny = std::min(miny, q.y);
      maxy = std::max(maxy, q.y);
    }
    return {minx, miny, maxx - minx, maxy - miny};
  }
};

struct Color3B {
  uint8_t r = 255, g = 255, b = 255;
  constexpr bool operator==(const Color3B&) const = default;
  static constexpr Color3B White() { return {255, 255, 255}; }
  static constexpr Color3B Black() { return {0, 0, 0}; }
};

struct Color4B {
  uint8_t r = 255, g = 255, b = 255, a = 255;
  constexpr bool operator==(const Color4B&) const = default;
};

struct Color4F {
  // Defaults to opaque white, as Color4B does, but with 1 and not 255 as the full value.
  float r = 1, g = 1, b = 1, a = 1;
  constexpr bool operator==(const Color4F&) const = default;
};

}  // namespace zk
