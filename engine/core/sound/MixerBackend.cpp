#include "engine/core/sound/MixerBackend.h"

#include <utility>

#include "engine/core/sound/SdlMixerBackend.h"

namespace qlx {

namespace {

std::shared_ptr<MixerBackend>& TestBackend() {
  static std::shared_ptr<MixerBackend> backend;
  return backend;
}

}  // namespace

std::shared_ptr<MixerBackend> GetMixerBackend() {
  if (TestBackend()) return TestBackend();
  return std::make_shared<SdlMixerBackend>();
}

void SetMixerBackendForTest(std::shared_ptr<MixerBackend> backend) { TestBackend() = std::move(backend); }

}  // namespace qlx
