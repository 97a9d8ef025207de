#pragma once
#include <string>

#include "platform/Math.h"

// The toy-board colours of a stage: a light coloured face, a deep rim under it in the same hue,
// and the pieces that frame and stud it (walls, dividers, pegs) in that deep shade, so they stand
// out from the face with clear edges. Faces keep clear of the gates' greens, oranges, golds and
// cyans and of the red of the first ball, and each sits in a hue away from its own sky.
struct BoardPalette {
  const char* name;
  plk::Color face;
  plk::Color rim;
  plk::Color piece;
  plk::Color contrast;  // the hazard stripes on moving pieces: deep, against the face and any piece
};

class BoardPalettes {
 public:
  // "World<design><a|b|c>" takes its design's palette; any other stage (the bosses) the palette
  // whose face is furthest in hue from its sky's lower colour.
  static const BoardPalette& For(const std::string& stagePath, const plk::Color& skyBottom);
  static int DesignOf(const std::string& stagePath);  // -1 when not a normal stage
  static float Hue(const plk::Color& c);              // 0 to 360 degrees
};
