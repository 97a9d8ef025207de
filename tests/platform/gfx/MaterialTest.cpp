/*
 * Checks that a copied material can be recoloured without changing the one it came from, that a
 * colour never set reads as white, and that an item in the draw list carries the copy's colour,
 * emission and transparency.
 */
#include <gtest/gtest.h>

#include "platform/gfx/DrawList.h"
#include "platform/gfx/Material.h"

using namespace plk;
using namespace plk::gfx;

TEST(Material, CopiesRecolourIndependently) {
  Material shared({0.2f, 0.4f, 1, 0.5f});
  shared.transparent = true;
  Material own = shared;  // a gate takes its own copy before recolouring
  own.SetColor("_Color", {1, 0, 0, 0.5f});
  own.SetColor("_EmissionColor", {0.3f, 0, 0, 1});
  EXPECT_EQ(shared.GetColor("_Color"), Color(0.2f, 0.4f, 1, 0.5f));
  EXPECT_FALSE(shared.HasColor("_EmissionColor"));
  EXPECT_EQ(shared.GetColor("_Missing"), Color(1, 1, 1, 1));

  DrawList list;
  list.AddMesh(BuiltinMesh::Box, own, Mat4{});
  const MeshItem& item = list.Meshes()[0];
  EXPECT_EQ(item.color, Color(1, 0, 0, 0.5f));
  EXPECT_EQ(item.emission, Color(0.3f, 0, 0, 1));
  EXPECT_TRUE(item.transparent);
}
