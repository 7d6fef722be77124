/*
 * Keeps one process-wide slot for a test's mixer; it shares ownership of the backend and stays
 * null until one is set.
 */
#include "engine/core/sound/MixerBackend.h"

#include <utility>

namespace qlx {

namespace {

std::shared_ptr<MixerBackend>& TestBackend() {
  static std::shared_ptr<MixerBackend> backend;
  return backend;
}

}  // namespace

std::shared_ptr<MixerBackend> GetMixerBackend() { return TestBackend(); }

void SetMixerBackendForTest(std::shared_ptr<MixerBackend> backend) { TestBackend() = std::move(backend); }

}  // namespace qlx
