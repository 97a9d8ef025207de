/*
 * Each frame compares the object's forward axis with its direction to the main camera, and flips
 * the local scale when the camera has changed sides.
 */
#include "playfield/FlipScaleMesh.h"

#include "common/CoreApi.h"
#include "common/gv.h"
#include "platform/GameObject.h"

float FlipScaleMesh::GetDotProd() {
  activeCamera = gv::core ? gv::core->mainCamera : nullptr;
  if (!activeCamera) return 0;  // nothing to face: leave the sign as it is
  plk::GameObject& o = gameObject();
  forward = o.rotation() * plk::Vec3{0, 0, 1};
  camPosToThis = activeCamera->position() - o.position();
  return plk::Dot(forward, camPosToThis);
}

void FlipScaleMesh::Update() {
  dotProd = GetDotProd();
  // A dot product of exactly 0, which is also the result without a camera, changes nothing.
  if ((dotProd > 0 && isScale) || (dotProd < 0 && !isScale)) {
    plk::GameObject& o = gameObject();
    plk::Vec3 s = o.localScale();
    o.SetLocalScale({scaleX ? -s.x : s.x, s.y, -s.z});
    isScale = !isScale;
  }
}
