#pragma once

#include <map>

namespace qlx {

// The horizontal spans [left, right) a line has laid, kept merged: adding one and asking whether a place
// lies on any of them each cost O(log n) in the spans laid so far.
class LaidSpans {
 public:
  // Adds [left, right); an empty span covers nothing and is dropped.
  void Add(float left, float right);
  // True when x lies in a span that was added.
  bool Covers(float x) const;
  void Clear() { spans_.clear(); }

 private:
  // Disjoint, not touching: left → right.
  std::map<float, float> spans_;
};

}  // namespace qlx
