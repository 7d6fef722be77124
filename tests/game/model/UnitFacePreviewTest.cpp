/*
 * Checks the node tree of a face element's preview without drawing it. The fixture looks the
 * element up, builds its preview and lists child nodes. Child 0 carries the element's own
 * pictures, and child 1, where there is one, is the dummy head whose height tells male from
 * female.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/node/SceneNode.h"
#include "engine/scene/repository/PackedNodeRepository.h"
#include "game/model/UnitFaceElement.h"
#include "game/model/UnitFaceRepository.h"
#include "tests/game/model/ModelTestSupport.h"

namespace qlx {
namespace {

class UnitFacePreview : public testing::Test {
 protected:
  std::shared_ptr<RecordingLogTarget> log = AttachRecordingLog();

  // Uses EXPECT because ASSERT macros work only in functions that return void. An unknown id
  // therefore yields null, and the calling test has to stop on it.
  static IntrusivePtr<SceneNode> Preview(uint16_t id) {
    IntrusivePtr<UnitFaceElement> element = UnitFaceRepository::Instance().Find(id);
    EXPECT_NE(nullptr, element) << id;
    return element != nullptr ? element->BuildPreviewNode() : nullptr;
  }

  // The pointers are raw and keep nothing alive, so the preview must outlive the returned vector.
  static std::vector<SceneNode*> ChildrenOf(const IntrusivePtr<SceneNode>& node) {
    std::vector<SceneNode*> children;
    for (const auto& child : node->ChildSnapshot()) children.push_back(static_cast<SceneNode*>(child.get()));
    return children;
  }

  // The y of the dummy head's picture: -20 for the male head, -16 for the female one.
  static float HeadY(SceneNode* head) {
    std::vector<SceneNode*> parts = ChildrenOf(IntrusivePtr<SceneNode>(head));
    // A head without parts gives 0, which matches neither expected height, so the comparison fails
    // instead of reading an empty vector.
    return parts.empty() ? 0.0f : parts.front()->GetPosition()->y;
  }
};

TEST_F(UnitFacePreview, HairStandsOnTheMaleHead) {
  IntrusivePtr<SceneNode> preview = Preview(620);
  ASSERT_NE(nullptr, preview);
  std::vector<SceneNode*> children = ChildrenOf(preview);
  ASSERT_EQ(2u, children.size());
  SceneNode* frame = children[0];
  EXPECT_TRUE(frame->IsVivid());
  EXPECT_EQ(0.0f, frame->GetPosition()->x);
  EXPECT_EQ(-13.0f, frame->GetPosition()->y);
  EXPECT_EQ(-0.1f, frame->GetPosition()->z);
  EXPECT_EQ(1u, ChildrenOf(IntrusivePtr<SceneNode>(frame)).size());
  EXPECT_EQ(-20.0f, HeadY(children[1]));
}

TEST_F(UnitFacePreview, FemaleHatStandsOnTheFemaleHead) {
  IntrusivePtr<SceneNode> preview = Preview(820);
  ASSERT_NE(nullptr, preview);
  std::vector<SceneNode*> children = ChildrenOf(preview);
  ASSERT_EQ(2u, children.size());
  EXPECT_EQ(-16.0f, HeadY(children[1]));
}

// A body is shown without the dummy head, so its pictures are the only child.
TEST_F(UnitFacePreview, BodyHasNoHead) {
  IntrusivePtr<SceneNode> preview = Preview(100);
  ASSERT_NE(nullptr, preview);
  std::vector<SceneNode*> children = ChildrenOf(preview);
  ASSERT_EQ(1u, children.size());
  EXPECT_EQ(1u, ChildrenOf(IntrusivePtr<SceneNode>(children[0])).size());
}

TEST_F(UnitFacePreview, TwoPartHatStacksByFrameOrder) {
  IntrusivePtr<SceneNode> preview = Preview(830);
  ASSERT_NE(nullptr, preview);
  std::vector<SceneNode*> children = ChildrenOf(preview);
  ASSERT_EQ(2u, children.size());
  std::vector<SceneNode*> layers = ChildrenOf(IntrusivePtr<SceneNode>(children[0]));
  ASSERT_EQ(2u, layers.size());
  // Frame 34 draws layer 22 (the brim) at position 21 and layer 21 (the band) after it.
  EXPECT_FLOAT_EQ(21 * -0.01f, layers[0]->GetPosition()->z);
  // Depth is the position in the frame's order times -0.01: -0.21 for the brim and -0.22 for the
  // band that is drawn after it.
  EXPECT_FLOAT_EQ(22 * -0.01f, layers[1]->GetPosition()->z);
  EXPECT_EQ(2u, UnitFaceRepository::Instance().GetPackedNodes()->GetSetCount());
}

}  // namespace
}  // namespace qlx
