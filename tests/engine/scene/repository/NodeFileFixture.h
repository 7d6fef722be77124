#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/files/BaseFile.h"
#include "engine/core/files/MemoryFile.h"
#include "engine/core/tasks/Core.h"
#include "engine/core/tasks/Timer.h"
#include "engine/core/window/QlxEngine.h"
#include "engine/core/xml/XMLElement.h"
#include "engine/core/xml/XMLLoader.h"
#include "engine/scene/ReferenceSize.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/render/QuadRenderer.h"
#include "engine/scene/repository/SceneRepository.h"
#include "tests/support/FakeClock.h"
#include "tests/support/MemoryFileOf.h"
#include "tests/support/RecordingGl.h"
#include "tests/support/RecordingLogTarget.h"
#include "tests/support/XmlText.h"

namespace qlx::test {

// Node files read headless: a renderer over a recording GL table whose textures decode the real sample
// pictures through the engine's GetSurface, a manual clock and a recording log.
class NodeFileFixture : public testing::Test {
 protected:
  void SetUp() override {
    clock = InstallFakeClock();
    clock->SetFrequency(1000);
    Core::Instance();
    ReferenceSize::ResetForTest();
    // The repository reads the nodes of panel styles, compounds and icons once it exists.
    Repository();
    renderer = std::make_unique<QuadRenderer>(
        gl.Api(), 777,
        [] {
          return qlx::WindowSize{800, 600};
        },
        [] {});
    renderer->SetSurfaceSource(
        [](const std::string& name) { return QlxEngine::Instance(true)->GetSurface(name).release(); });
    renderer->Start();
    log = AttachRecordingLog();
  }

  void TearDown() override {
    renderer.reset();
    ReferenceSize::ResetForTest();
  }

  static SceneRepository& Repository() { return SceneRepository::Instance(); }

  // The first element of an XML text.
  static IntrusivePtr<XMLElement> Parse(std::string_view xml) { return RootOfText(xml); }

  // A node description written inline.
  static IntrusivePtr<SceneNode> Load(std::string_view xml) {
    IntrusivePtr<XMLElement> element = Parse(xml);
    if (!element) return nullptr;
    return Repository().LoadNode(element, nullptr, "inline.xml");
  }

  void AdvanceTime(int64_t ms) {
    clock->Advance(static_cast<uint64_t>(ms));
    Core::Instance().GetSystemTimer()->Update();
  }

  int64_t Now() const { return static_cast<int64_t>(Core::Instance().GetSystemTimer()->GetTime()); }

  size_t Logged(std::string_view fragment) const { return log->CountLinesWith(fragment); }

  RecordingGl gl;
  std::shared_ptr<FakeClock> clock;
  std::unique_ptr<QuadRenderer> renderer;
  std::shared_ptr<RecordingLogTarget> log;
};

// The children of a node in the order they were added is not kept (the holder orders by address); tests
// that need the add order look at z, scale and position instead.
inline SceneNode* AsScene(const IntrusivePtr<HierarchyNode>& node) {
  return static_cast<SceneNode*>(node.get());
}

}  // namespace qlx::test
