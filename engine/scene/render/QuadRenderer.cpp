/*
 * Gathers a frame's quads in batches and draws them in the order they were added, changing GL
 * state only where neighbouring records differ. ResetBatches begins a new frame, AppendQuad fills
 * it with the clip set at that moment, and FlushBatches draws and presents it without emptying the
 * batches. The frame can therefore be compared with the last remembered one, or drawn again with
 * owner numbers as colours to find out which owner covers which pixel. The newest renderer alive
 * is the one Get returns, which textures and sprites rely on.
 */
#include "engine/scene/render/QuadRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/log/LogLine.h"
#include "engine/core/text/TextConversion.h"
#include "engine/core/window/GlApi.h"
#include "engine/scene/render/QlxTexture.h"
#include "engine/scene/render/ShaderSources.h"

namespace qlx {

namespace {

// Head of the chain of living renderers, linked through previous_.
QuadRenderer* current = nullptr;

// Material bit 2 only picks the blend function, so it is masked out before a program is looked up
// and appears in no key.
constexpr int32_t kProgramKeys[] = {0, 1, 4, 5};
// A clip no record has, so the first record always sets the scissor.
constexpr ClipRect kUnsetClip{-100000, -100000, 100000, 100000};

// The smallest bounds holding both; empty bounds add nothing.
QuadRenderer::OwnerBox::Bounds Unite(const QuadRenderer::OwnerBox::Bounds& a,
                                     const QuadRenderer::OwnerBox::Bounds& b) {
  if (a.IsEmpty()) return b;
  if (b.IsEmpty()) return a;
  return {std::min(a.x1, b.x1), std::min(a.y1, b.y1), std::max(a.x2, b.x2), std::max(a.y2, b.y2)};
}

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
  // Runs while this renderer is still in the chain, since a QlxTexture that dies here finds GL
  // through Get().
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
  // OpenGL ES implementations start their version string with these nine characters; desktop ones
  // start with the version number.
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
    // Clearing drops the texture references; the buffer must be released by hand because the
    // batch's destructor leaves it.
    batch->Clear();
    batch->ReleaseBuffer();
  }
  batches_.clear();
  current_ = 0;
  for (auto& [key, program] : programs_) program->Release();
  programs_.clear();
  for (auto& program : ownerPrograms_) {
    if (program) program->Release();
    program.reset();
  }
}

// Null for a key without a program, and for every key before Start or after Stop.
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
  // Filling a batch moves current_ one past it, and the next batch is made only when another quad
  // arrives. This is why the loops over the batches also check batches_.size().
  if (current_ == batches_.size()) batches_.push_back(std::make_unique<QuadBatch>(gl_));
  const size_t index = current_;
  QuadBatch& batch = *batches_[index];
  QuadVertices* slot = batch.Append(texture, material, smooth, clip_);
  if (recordOwners_ && slot != nullptr) {
    if (quadOwners_.size() <= index) quadOwners_.resize(index + 1);
    // Quads added before recording was switched on get owner 0: if the sixth quad is the first
    // recorded one, five zeros precede its owner.
    quadOwners_[index].resize(static_cast<size_t>(batch.GetQuadCount()), 0);
    quadOwners_[index].back() = owner_;
  }
  if (batch.IsFull()) ++current_;
  return slot;
}

void QuadRenderer::SetClipRect(int32_t x, int32_t y, int32_t width, int32_t height) {
  // If either side is zero the whole rectangle becomes zero, so testing the width alone later
  // tells whether a record is clipped.
  clip_ = (width == 0 || height == 0) ? ClipRect{} : ClipRect{x, y, width, height};
}

// The batches stay allocated for the next frame. Whether owners are recorded is noted here, so
// frameOwners_ is true only for a frame recorded from its start.
void QuadRenderer::ResetBatches() {
  for (auto& batch : batches_) batch->Clear();
  for (auto& owners : quadOwners_) owners.clear();
  frameOwners_ = recordOwners_;
  current_ = 0;
}

void QuadRenderer::ClearFrame() {
  const WindowSize window = size_();
  if (!viewport_ || *viewport_ != window) {
    gl_.Viewport(0, 0, window.width, window.height);
    viewport_ = window;
  }
  // glClear obeys the scissor, so a clip left on by the last record would limit the clearing to
  // its rectangle.
  gl_.Disable(GL_SCISSOR_TEST);
  gl_.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void QuadRenderer::ApplyMaterial(int32_t material, bool textured, const WindowSize& window) {
  const bool alpha = (material & 2) != 0;
  gl_.BlendFunc(GL_SRC_ALPHA, alpha ? GL_ONE_MINUS_SRC_ALPHA : GL_ONE);
  // Untextured quads use program 5 whichever blend they have: 7 and 5 both give 5 once bit 2 is
  // masked out. A textured quad of material 2 gets program 0 with alpha blending.
  const int32_t effective = textured ? material : (alpha ? 7 : 5);
  const ShaderProgram* program = GetProgram(effective & ~2);
  if (program == nullptr) {
    // The set lets each unknown material be logged once instead of in every frame.
    if (warnedMaterials_.insert(material).second) {
      LogLine(LogLevel::Warning) << "QuadRenderer::FlushBatches: no program for material " << material
                                 << ", drawn with program 0";
    }
    program = GetProgram(0);
  }
  if (program != nullptr) program->Bind(window);
}

// Draws all batches in order, returns the number of records drawn and counts texture changes in
// `switches`. It leaves the batches as they are, so the same frame can be drawn again.
int32_t QuadRenderer::DrawBatches(int32_t& switches) {
  const WindowSize window = size_();
  gl_.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
  int32_t drawn = 0;
  switches = 0;
  for (size_t index = 0; index <= current_ && index < batches_.size(); ++index) {
    QuadBatch& batch = *batches_[index];
    // The remembered state starts unset for each batch, so its first record sets filter, program
    // and scissor after Upload has bound that batch's buffer.
    QlxTexture* texture = nullptr;
    std::optional<bool> smooth;
    std::optional<int32_t> material;
    ClipRect clip = kUnsetClip;
    batch.Upload();
    for (const DrawRecord& record : batch.GetRecords()) {
      if (record.texture.get() != texture) {
        texture = record.texture.get();
        if (texture != nullptr) {
          // Touch must precede the bind: it may upload an unloaded texture again, which gives it a
          // new GL name and leaves texture 0 bound.
          texture->Touch();
          gl_.ActiveTexture(GL_TEXTURE0);
          gl_.BindTexture(GL_TEXTURE_2D, texture->GetGLTexture());
        }
        ++switches;
        // Filters belong to the GL texture object, and the choice of program depends on whether
        // there is a texture, so both have to be set again.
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
          // GL counts from the bottom edge: in a window 600 high, a clip at y = 100 with height 50
          // starts at 450.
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
  return drawn;
}

void QuadRenderer::FlushBatches() {
  int32_t switches = 0;
  const int32_t drawn = DrawBatches(switches);
  stats_.drawRecords = drawn;
  // Four switches over ten records give 0.4; an empty frame gives 0 instead of a division by zero.
  stats_.textureSwitchRatio = drawn == 0 ? 0.0f : static_cast<float>(switches) / static_cast<float>(drawn);
  ++stats_.presentedFrames;
  // Called when the frame is completely drawn but not yet shown, so the hook can still read it
  // back or draw over it.
  if (beforePresent_) beforePresent_();
  if (present_) present_();
}

void QuadRenderer::SetOwnerRecording(bool on) {
  recordOwners_ = on;
  // The frame in progress may hold quads without owners, so it does not count as recorded;
  // ResetBatches sets the flag for the next one.
  frameOwners_ = false;
  owner_ = 0;
  quadOwners_.clear();
}

// The result is indexed by owner number and reaches up to the highest owner found; numbers without
// quads keep a default box. Solid quads extend the owner's box, faint ones only its light.
std::vector<QuadRenderer::OwnerBox> QuadRenderer::GetOwnerBoxes() const {
  std::vector<OwnerBox> boxes;
  for (size_t index = 0; index <= current_ && index < batches_.size() && index < quadOwners_.size();
       ++index) {
    const QuadBatch& batch = *batches_[index];
    const std::vector<uint32_t>& owners = quadOwners_[index];
    for (const DrawRecord& record : batch.GetRecords()) {
      // Additive quads cover nothing (as in the owner pass): they only light.
      const bool additive = (record.material & 2) == 0;
      for (int32_t quad = record.firstQuad; quad < record.firstQuad + record.quadCount; ++quad) {
        // Owner 0 means none, as does a quad beyond the recorded list.
        if (static_cast<size_t>(quad) >= owners.size() || owners[quad] == 0) continue;
        const QuadVertices& vertices = batch.GetQuad(quad);
        // A quad of vertex alpha below one half never covers a pixel: like an additive one, it only tints
        // what lies below (a hint fading in, a light fading out).
        uint32_t alpha = 0;
        for (const Vertex& vertex : vertices.vertices) alpha = std::max(alpha, vertex.color >> 24);
        const bool faint = additive || alpha < 128;
        float x1 = vertices.vertices[0].x, y1 = vertices.vertices[0].y;
        float x2 = x1, y2 = y1;
        for (const Vertex& vertex : vertices.vertices) {
          x1 = std::min(x1, vertex.x);
          y1 = std::min(y1, vertex.y);
          x2 = std::max(x2, vertex.x);
          y2 = std::max(y2, vertex.y);
        }
        // NaN or infinity cannot be converted to an integer, so such a quad is left out.
        if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2)) continue;
        // Rounding goes outwards so that partly covered pixels count: 10.2 to 20.7 becomes 10 to
        // 21. The clamp keeps far-off corners within the range of int32_t.
        const OwnerBox::Bounds whole{static_cast<int32_t>(std::clamp(std::floor(x1), -1e6f, 1e6f)),
                                     static_cast<int32_t>(std::clamp(std::floor(y1), -1e6f, 1e6f)),
                                     static_cast<int32_t>(std::clamp(std::ceil(x2), -1e6f, 1e6f)),
                                     static_cast<int32_t>(std::clamp(std::ceil(y2), -1e6f, 1e6f))};
        OwnerBox::Bounds box = whole;
        OwnerBox::Bounds clip;
        if (record.clip.width != 0) {
          clip = OwnerBox::Bounds{record.clip.x, record.clip.y, record.clip.x + record.clip.width,
                                  record.clip.y + record.clip.height};
          // The visible part is the overlap: a quad from 0 to 100 under a clip from 40 to 60
          // leaves 40 to 60.
          box = OwnerBox::Bounds{std::max(box.x1, clip.x1), std::max(box.y1, clip.y1),
                                 std::min(box.x2, clip.x2), std::min(box.y2, clip.y2)};
        }
        if (boxes.size() <= owners[quad]) boxes.resize(owners[quad] + 1);
        // Taken after the resize, which can move the elements.
        OwnerBox& into = boxes[owners[quad]];
        if (faint) {
          if (!box.IsEmpty() && alpha > 0) into.light = Unite(into.light, box);
          continue;
        }
        if (!box.IsEmpty()) {
          const OwnerBox::Bounds now{into.x1, into.y1, into.x2, into.y2};
          const OwnerBox::Bounds both = Unite(now, box);
          into.x1 = both.x1;
          into.y1 = both.y1;
          into.x2 = both.x2;
          into.y2 = both.y2;
        }
        // Grows even when the clip hides the quad entirely, so `whole` tells where the owner would
        // be without clipping.
        into.whole = Unite(into.whole, whole);
        into.clip = Unite(into.clip, clip);
      }
    }
  }
  return boxes;
}

// Answers one owner number per window pixel, top row first, with 0 for none. The frame is drawn
// with owners as vertex colours, read back, and then drawn normally again. Owners flagged in
// `leaveOut` are treated as no owner.
std::vector<uint32_t> QuadRenderer::RenderOwners(const std::vector<bool>& leaveOut) {
  const WindowSize window = size_();
  if (window.width <= 0 || window.height <= 0) return {};
  const bool desktop = IsDesktopGl();
  for (int32_t textured = 0; textured < 2; ++textured) {
    // Built on the first call and kept until Stop.
    if (ownerPrograms_[textured]) continue;
    const std::string fragment = ShaderSources::OwnerFragment(textured != 0);
    ownerPrograms_[textured] = std::make_unique<ShaderProgram>(
        gl_, desktop ? ShaderSources::ForDesktop(ShaderSources::Vertex()) : ShaderSources::Vertex(),
        desktop ? ShaderSources::ForDesktop(fragment) : fragment);
  }
  gl_.Disable(GL_SCISSOR_TEST);
  gl_.Clear(GL_COLOR_BUFFER_BIT);
  // Fragments replace what is there, since blending two owner numbers would produce a third.
  gl_.BlendFunc(GL_ONE, GL_ZERO);
  gl_.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
  std::vector<QuadVertices> quads;
  for (size_t index = 0; index <= current_ && index < batches_.size(); ++index) {
    QuadBatch& batch = *batches_[index];
    const int32_t count = batch.GetQuadCount();
    if (count == 0) continue;
    const std::vector<uint32_t>* owners = index < quadOwners_.size() ? &quadOwners_[index] : nullptr;
    // The colours are changed in a copy, because the batch's own quads are needed for the normal
    // frame afterwards.
    quads.assign(&batch.GetQuad(0), &batch.GetQuad(0) + count);
    for (int32_t quad = 0; quad < count; ++quad) {
      uint32_t owner = owners != nullptr && static_cast<size_t>(quad) < owners->size() ? (*owners)[quad] : 0;
      if (owner < leaveOut.size() && leaveOut[owner]) owner = 0;
      for (Vertex& vertex : quads[quad].vertices) {
        // The owner in red, green and blue (vertex byte order), the vertex's own alpha kept; none: clear.
        vertex.color = owner == 0 ? 0u : (vertex.color & 0xFF000000u) | (owner & 0x00FFFFFFu);
      }
    }
    // Overwrites the batch's vertex buffer with the owner colours; the DrawBatches call at the end
    // uploads the real quads again.
    gl_.BindBuffer(GL_ARRAY_BUFFER, batch.GetBuffer());
    gl_.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count) * sizeof(QuadVertices), quads.data(),
                   GL_STREAM_DRAW);
    for (const DrawRecord& record : batch.GetRecords()) {
      // Additive quads light what lies below them.
      if ((record.material & 2) == 0) continue;
      const bool textured = record.texture != nullptr;
      if (textured) {
        gl_.ActiveTexture(GL_TEXTURE0);
        gl_.BindTexture(GL_TEXTURE_2D, record.texture->GetGLTexture());
        const GLint filter = record.smooth ? GL_LINEAR : GL_NEAREST;
        gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
      }
      ownerPrograms_[textured ? 1 : 0]->Bind(window);
      if (record.clip.width != 0) {
        gl_.Enable(GL_SCISSOR_TEST);
        gl_.Scissor(record.clip.x, window.height - record.clip.y - record.clip.height, record.clip.width,
                    record.clip.height);
      } else {
        gl_.Disable(GL_SCISSOR_TEST);
      }
      batch.DrawRange(record.firstQuad, record.quadCount);
    }
  }
  std::vector<uint8_t> pixels(static_cast<size_t>(window.width) * static_cast<size_t>(window.height) * 4);
  ReadPixelsFlipped(0, 0, window.width, window.height, pixels.data());
  std::vector<uint32_t> owners(static_cast<size_t>(window.width) * static_cast<size_t>(window.height));
  for (size_t i = 0; i < owners.size(); ++i) {
    // Reverses the colour packing: owner 258 was drawn as red 2 and green 1 and reads back as 2 +
    // 1 · 256. Only the lower 24 bits of an owner survive the trip.
    owners[i] =
        uint32_t{pixels[i * 4]} | (uint32_t{pixels[i * 4 + 1]} << 8) | (uint32_t{pixels[i * 4 + 2]} << 16);
  }
  // The frame as it was, for the present that follows.
  ClearFrame();
  // The count is dropped, so this extra drawing does not show in the statistics.
  int32_t switches = 0;
  DrawBatches(switches);
  return owners;
}

// GL name and revision are compared as well, because the same texture object may have received new
// pixels since.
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
    // firstQuad counts from the start of its batch, so the quads per batch are needed to tell
    // where each batch begins in the joined list.
    frame.batchQuads.push_back(count);
    if (count > 0) frame.quads.insert(frame.quads.end(), &batch.GetQuad(0), &batch.GetQuad(0) + count);
  }
  return frame;
}

// Has to be called while the batches still hold the frame, so before ResetBatches.
void QuadRenderer::RememberPresented() { presented_ = CaptureFrame(); }

// Gives a frame that is not drawn the Touch that DrawBatches would make, so its textures do not
// become idle and unload. A reload raises the revision, which IsSameAsPresented then reports as a
// change.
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
  // The quads are compared byte by byte, so 0 and -0 count as different, which at worst costs a
  // needless redraw. With nothing remembered the answer is false.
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
  // Without a pixel address the blank texture is returned; null is reserved for an empty region.
  if (pixels == nullptr) return texture;
  // The reading covers the texture's rounded size, because the rows are written without gaps and
  // must match its width. The y goes to glReadPixels as it is and so counts from the bottom of the
  // window.
  ReadPixelsFlipped(x, y, texture->GetWidth(), texture->GetHeight(), pixels);
  // Ends the write lock, which uploads the captured pixels.
  texture->Unlock();
  return texture;
}

// `pixels` must have room for width × height × 4 bytes. GL delivers the bottom row first, so rows
// are swapped in place from both ends: of five rows, 0 and 4 change places, then 1 and 3, and the
// middle one stays.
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
  // Null without a source, which QlxTexture treats like a picture that did not load.
  return surfaceSource_ ? surfaceSource_(name) : nullptr;
}

}  // namespace qlx
