#include "engine/scene/render/QuadRenderer.h"

#include <algorithm>
#include <cstring>

#include "engine/core/log/LogLine.h"
#include "engine/core/text/TextConversion.h"
#include "engine/core/window/GlApi.h"
#include "engine/scene/render/QlxTexture.h"
#include "engine/scene/render/ShaderSources.h"

namespace qlx {

namespace {

QuadRenderer* current = nullptr;

constexpr int32_t kProgramKeys[] = {0, 1, 4, 5};
// A clip no record has, so the first record always sets the scissor.
constexpr ClipRect kUnsetClip{-100000, -100000, 100000, 100000};

}  // namespace

QuadRenderer::QuadRenderer(const GlApi& gl, uint32_t indexBuffer, SizeGetter size, PresentFunction present)
    : gl_(gl),
      indexBuffer_(indexBuffer),
      size_(std::move(size)),
      present_(std::move(present)),
      previous_(current) {
  current = this;
}

QuadRenderer::~QuadRenderer() {
  Stop();
  textures_.Clear();
  if (current == this) {
    current = previous_;
    return;
  }
  // Out of order: unlink from the chain so a later renderer never falls back to this one.
  for (QuadRenderer* later = current; later != nullptr; later = later->previous_) {
    if (later->previous_ == this) {
      later->previous_ = previous_;
      break;
    }
  }
}

QuadRenderer* QuadRenderer::Get() { return current; }

bool QuadRenderer::IsDesktopGl() const {
  const GLubyte* version = gl_.GetString(GL_VERSION);
  if (version == nullptr) return false;
  return std::strncmp(reinterpret_cast<const char*>(version), "OpenGL ES", 9) != 0;
}

void QuadRenderer::Start() {
  const bool desktop = IsDesktopGl();
  const auto adapt = [desktop](const std::string& source) {
    return desktop ? ShaderSources::ForDesktop(source) : source;
  };
  for (int32_t key : kProgramKeys) {
    programs_[key] = std::make_unique<ShaderProgram>(gl_, adapt(ShaderSources::Vertex()),
                                                     adapt(*ShaderSources::Fragment(key)));
  }
  clip_ = ClipRect{};
  batches_.clear();
  batches_.push_back(std::make_unique<QuadBatch>(gl_));
  current_ = 0;
}

void QuadRenderer::Stop() {
  textures_.ReleaseAll();
  for (auto& batch : batches_) {
    batch->Clear();
    batch->ReleaseBuffer();
  }
  batches_.clear();
  current_ = 0;
  for (auto& [key, program] : programs_) program->Release();
  programs_.clear();
}

const ShaderProgram* QuadRenderer::GetProgram(int32_t key) const {
  auto found = programs_.find(key);
  return found != programs_.end() ? found->second.get() : nullptr;
}

void QuadRenderer::AddQuad(const QuadVertices& quad, const IntrusivePtr<QlxTexture>& texture,
                           int32_t material, bool smooth) {
  if (QuadVertices* slot = AppendQuad(texture, material, smooth)) *slot = quad;
}

QuadVertices* QuadRenderer::AppendQuad(const IntrusivePtr<QlxTexture>& texture, int32_t material,
                                       bool smooth) {
  if (current_ == batches_.size()) batches_.push_back(std::make_unique<QuadBatch>(gl_));
  QuadBatch& batch = *batches_[current_];
  QuadVertices* slot = batch.Append(texture, material, smooth, clip_);
  if (batch.IsFull()) ++current_;
  return slot;
}

void QuadRenderer::SetClipRect(int32_t x, int32_t y, int32_t width, int32_t height) {
  clip_ = (width == 0 || height == 0) ? ClipRect{} : ClipRect{x, y, width, height};
}

void QuadRenderer::ResetBatches() {
  for (auto& batch : batches_) batch->Clear();
  current_ = 0;
}

void QuadRenderer::ClearFrame() {
  const WindowSize window = size_();
  if (!viewport_ || *viewport_ != window) {
    gl_.Viewport(0, 0, window.width, window.height);
    viewport_ = window;
  }
  gl_.Disable(GL_SCISSOR_TEST);
  gl_.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void QuadRenderer::ApplyMaterial(int32_t material, bool textured, const WindowSize& window) {
  const bool alpha = (material & 2) != 0;
  gl_.BlendFunc(GL_SRC_ALPHA, alpha ? GL_ONE_MINUS_SRC_ALPHA : GL_ONE);
  const int32_t effective = textured ? material : (alpha ? 7 : 5);
  const ShaderProgram* program = GetProgram(effective & ~2);
  if (program == nullptr) {
    if (warnedMaterials_.insert(material).second) {
      LogLine(LogLevel::Warning) << "QuadRenderer::FlushBatches: no program for material " << material
                                 << ", drawn with program 0";
    }
    program = GetProgram(0);
  }
  if (program != nullptr) program->Bind(window);
}

void QuadRenderer::FlushBatches() {
  const WindowSize window = size_();
  gl_.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
  int32_t drawn = 0;
  int32_t switches = 0;
  for (size_t index = 0; index <= current_ && index < batches_.size(); ++index) {
    QuadBatch& batch = *batches_[index];
    QlxTexture* texture = nullptr;
    std::optional<bool> smooth;
    std::optional<int32_t> material;
    ClipRect clip = kUnsetClip;
    batch.Upload();
    for (const DrawRecord& record : batch.GetRecords()) {
      if (record.texture.get() != texture) {
        texture = record.texture.get();
        if (texture != nullptr) {
          texture->Touch();
          gl_.ActiveTexture(GL_TEXTURE0);
          gl_.BindTexture(GL_TEXTURE_2D, texture->GetGLTexture());
        }
        ++switches;
        smooth.reset();
        material.reset();
      }
      if (smooth != record.smooth) {
        const GLint filter = record.smooth ? GL_LINEAR : GL_NEAREST;
        gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        smooth = record.smooth;
      }
      if (material != record.material) {
        ApplyMaterial(record.material, record.texture != nullptr, window);
        material = record.material;
      }
      if (clip != record.clip) {
        if (record.clip.width != 0) {
          gl_.Enable(GL_SCISSOR_TEST);
          gl_.Scissor(record.clip.x, window.height - record.clip.y - record.clip.height, record.clip.width,
                      record.clip.height);
        } else {
          gl_.Disable(GL_SCISSOR_TEST);
        }
        clip = record.clip;
      }
      batch.DrawRange(record.firstQuad, record.quadCount);
      ++drawn;
    }
  }
  stats_.drawRecords = drawn;
  stats_.textureSwitchRatio = drawn == 0 ? 0.0f : static_cast<float>(switches) / static_cast<float>(drawn);
  ++stats_.presentedFrames;
  if (beforePresent_) beforePresent_();
  if (present_) present_();
}

bool QuadRenderer::PresentedRecord::operator==(const PresentedRecord& other) const {
  return record.firstQuad == other.record.firstQuad && record.quadCount == other.record.quadCount &&
         record.texture == other.record.texture && record.material == other.record.material &&
         record.smooth == other.record.smooth && record.clip == other.record.clip &&
         glTexture == other.glTexture && revision == other.revision;
}

QuadRenderer::PresentedFrame QuadRenderer::CaptureFrame() const {
  PresentedFrame frame;
  frame.window = size_();
  for (size_t index = 0; index <= current_ && index < batches_.size(); ++index) {
    const QuadBatch& batch = *batches_[index];
    for (const DrawRecord& record : batch.GetRecords()) {
      const QlxTexture* texture = record.texture.get();
      frame.records.push_back(PresentedRecord{record, texture != nullptr ? texture->GetGLTexture() : 0u,
                                              texture != nullptr ? texture->GetRevision() : 0u});
    }
    const int32_t count = batch.GetQuadCount();
    frame.batchQuads.push_back(count);
    if (count > 0) frame.quads.insert(frame.quads.end(), &batch.GetQuad(0), &batch.GetQuad(0) + count);
  }
  return frame;
}

void QuadRenderer::RememberPresented() { presented_ = CaptureFrame(); }

void QuadRenderer::TouchTextures() {
  for (size_t index = 0; index <= current_ && index < batches_.size(); ++index) {
    for (const DrawRecord& record : batches_[index]->GetRecords()) {
      if (record.texture) record.texture->Touch();
    }
  }
}

bool QuadRenderer::IsSameAsPresented() const {
  if (!presented_) return false;
  const PresentedFrame frame = CaptureFrame();
  return frame.window == presented_->window && frame.records == presented_->records &&
         frame.batchQuads == presented_->batchQuads &&
         std::equal(frame.quads.begin(), frame.quads.end(), presented_->quads.begin(),
                    presented_->quads.end(), [](const QuadVertices& a, const QuadVertices& b) {
                      return std::memcmp(&a, &b, sizeof(QuadVertices)) == 0;
                    });
}

IntrusivePtr<QlxTexture> QuadRenderer::CaptureScreenRegion(int32_t x, int32_t y, int32_t width,
                                                           int32_t height) {
  if (width <= 0 || height <= 0) return nullptr;
  IntrusivePtr<QlxTexture> texture = MakeIntrusive<QlxTexture>(width, height);
  uint8_t* pixels = texture->Lock(false, 0, 0);
  if (pixels == nullptr) return texture;
  ReadPixelsFlipped(x, y, texture->GetWidth(), texture->GetHeight(), pixels);
  texture->Unlock();
  return texture;
}

void QuadRenderer::ReadPixelsFlipped(int32_t x, int32_t y, int32_t width, int32_t height, uint8_t* pixels) {
  gl_.ReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  const size_t rowBytes = static_cast<size_t>(width) * 4;
  std::vector<uint8_t> row(rowBytes);
  for (int32_t top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
    uint8_t* upper = pixels + static_cast<size_t>(top) * rowBytes;
    uint8_t* lower = pixels + static_cast<size_t>(bottom) * rowBytes;
    std::memcpy(row.data(), upper, rowBytes);
    std::memcpy(upper, lower, rowBytes);
    std::memcpy(lower, row.data(), rowBytes);
  }
}

IntrusivePtr<QlxTexture> QuadRenderer::GetTexture(const std::u16string& name) {
  return GetTexture(ToNarrow(name, CodePage::Ansi));
}

IntrusivePtr<QlxTexture> QuadRenderer::GetTexture(const std::string& name) {
  return textures_.GetTexture(name);
}

void QuadRenderer::SweepTextures() { textures_.SweepTextures(stats_); }

SDL_Surface* QuadRenderer::LoadSurface(const std::string& name) const {
  return surfaceSource_ ? surfaceSource_(name) : nullptr;
}

}  // namespace qlx
