/*
 * Gets the arrival point from PieceSurface, given this pad and the ball's radius.
 */
#include "playfield/Teleporter.h"

#include "playfield/PieceSurface.h"

plk::Vec3 Teleporter::ArrivalPoint(float radius) const { return PieceSurface::RestingPoint(gameObject(), radius); }
