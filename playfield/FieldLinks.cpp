/*
 * Holds the single shared table of links, created at first use.
 */
#include "playfield/FieldLinks.h"

FieldLinks& FieldLinks::Get() {
  static FieldLinks links;
  return links;
}
