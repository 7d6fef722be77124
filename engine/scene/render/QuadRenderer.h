#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/base/NonCopyable.h"
#include "engine/scene/render/ClipRect.h"
#include "engine/scene/render/QuadBatch.h"
#include "engine/scene/render/QuadVertices.h"
#include "engine/scene/render/RenderStats.h"
#include "engine/scene/render/ShaderProgram.h"
#include "engine/scene/render/TextureCache.h"
#include "engine/scene/render/WindowSize.h"

struct SDL_Surface;

namespace qlx {

struct GlApi;
class QlxTexture;

// The renderer half of the engine: quad batches, shader programs, the clip rectangle, the texture cache
// and the render statistics. One exists per started engine; scene code reaches it through Get().
class QuadRenderer : NonCopyable {
 public:
  using SizeGetter = std::function<WindowSize()>;
  using PresentFunction = std::function<void()>;
  using BeforePresentHook = std::function<void()>;
  // Decodes a file texture's pixels by resource path; null when the resource does not load.
  using SurfaceSource = std::function<SDL_Surface*(const std::string& name)>;

  // `indexBuffer`: the engine's element buffer of 10000 quads.
  QuadRenderer(const GlApi& gl, uint32_t indexBuffer, SizeGetter size, PresentFunction present);
  ~QuadRenderer();

  // The renderer of the running engine (the most recently constructed live one), or null.
  static QuadRenderer* Get();

  // Creates the programs under keys 0, 1, 4 and 5, clears the clip and creates the first batch.
  void Start();
  // Frees the textures' GL names and surfaces, deletes batches and programs.
  void Stop();

  void AddQuad(const QuadVertices& quad, const IntrusivePtr<QlxTexture>& texture, int32_t material,
               bool smooth);
  // Adds a quad as AddQuad does and returns its vertices for the caller to write, so a quad is written
  // once, in the batch; null only when no batch takes it.
  QuadVertices* AppendQuad(const IntrusivePtr<QlxTexture>& texture, int32_t material, bool smooth);
  void SetClipRect(int32_t x, int32_t y, int32_t width, int32_t height);
  void ResetBatches();
  void ClearFrame();
  // Draws everything added since the last reset, runs the before-present hook and presents.
  void FlushBatches();
  // Notes what the last FlushBatches drew, to be compared with the next frame.
  void RememberPresented();
  void ForgetPresented() { presented_.reset(); }
  // Marks the textures of the quads added since the last reset as used, as drawing them would.
  void TouchTextures();
  // Whether the quads added since the last reset draw exactly what the remembered frame drew: the same
  // quads, textures (with the same pixels), materials, smoothing and clips, in a window of the same size.
  bool IsSameAsPresented() const;
  // A new texture holding the pixels of the region (GL coordinates, origin bottom-left); null for an
  // empty region.
  IntrusivePtr<QlxTexture> CaptureScreenRegion(int32_t x, int32_t y, int32_t width, int32_t height);
  // glReadPixels of width × height RGBA pixels at (x, y) into `pixels`, top row first.
  void ReadPixelsFlipped(int32_t x, int32_t y, int32_t width, int32_t height, uint8_t* pixels);

  IntrusivePtr<QlxTexture> GetTexture(const std::u16string& name);
  IntrusivePtr<QlxTexture> GetTexture(const std::string& name);
  void SweepTextures();
  SDL_Surface* LoadSurface(const std::string& name) const;

  const RenderStats& GetRenderStats() const { return stats_; }
  const GlApi& Gl() const { return gl_; }
  WindowSize GetWindowSize() const { return size_(); }
  const ClipRect& GetClipRect() const { return clip_; }
  const std::vector<std::unique_ptr<QuadBatch>>& GetBatches() const { return batches_; }
  size_t GetBatchInUse() const { return current_; }
  const ShaderProgram* GetProgram(int32_t key) const;
  TextureCache& GetTextureCache() { return textures_; }

  // The owner pass (the test driver's look). While recording, each quad added is tagged with the current
  // owner (0: none); off, nothing is tagged and nothing else changes.
  void SetOwnerRecording(bool on);
  bool IsRecordingOwners() const { return recordOwners_; }
  // Whether every quad of the frame being drawn has its owner: recording was on at its reset.
  bool HasFrameOwners() const { return recordOwners_ && frameOwners_; }
  void SetQuadOwner(uint32_t owner) { owner_ = owner; }
  // Where an owner's quads may draw: the union of their bounds, each within its clip, in window pixels
  // (x2 and y2 exclusive); additive quads and quads of vertex alpha below one half left out. Indexed by
  // owner; an owner without quads has an empty box. Beside it, the union of the same quads' bounds before
  // their clips, and of those clips (empty when no quad is clipped): what a clip cut away. Apart, the union
  // of its additive quads' and its quads' of vertex alpha below one half (above none) bounds within their
  // clips: where it lights or tints what lies below without covering it.
  struct OwnerBox {
    struct Bounds {
      int32_t x1 = 0;
      int32_t y1 = 0;
      int32_t x2 = 0;
      int32_t y2 = 0;
      bool IsEmpty() const { return x2 <= x1 || y2 <= y1; }
    };
    int32_t x1 = 0;
    int32_t y1 = 0;
    int32_t x2 = 0;
    int32_t y2 = 0;
    Bounds whole;
    Bounds clip;
    Bounds light;
    bool IsEmpty() const { return x2 <= x1 || y2 <= y1; }
  };
  std::vector<OwnerBox> GetOwnerBoxes() const;
  // From the before-present hook: draws the quads added since the last reset once more, each in the flat
  // colour of its owner where it covers the pixel (alpha of one half and more; additive quads cover
  // nothing), reads the owners back (window size, top row first, 0 where no owner covers), then draws the
  // frame again as it was. Owners that leaveOut marks (indexed by owner) cover nothing either.
  std::vector<uint32_t> RenderOwners(const std::vector<bool>& leaveOut = {});

  // An observer of every frame: while one is installed, the loop draws unchanged frames too.
  void SetBeforePresentHook(BeforePresentHook hook) { beforePresent_ = std::move(hook); }
  bool HasBeforePresentHook() const { return static_cast<bool>(beforePresent_); }
  void SetSurfaceSource(SurfaceSource source) { surfaceSource_ = std::move(source); }

 private:
  // A draw record of a remembered frame; the texture is held so its address is not reused meanwhile.
  struct PresentedRecord {
    DrawRecord record;
    uint32_t glTexture = 0;
    uint32_t revision = 0;
    bool operator==(const PresentedRecord&) const;
  };
  struct PresentedFrame {
    WindowSize window;
    std::vector<PresentedRecord> records;  // of every batch in use, in order
    std::vector<int32_t> batchQuads;       // quads of each batch in use
    std::vector<QuadVertices> quads;       // of every batch in use, in order
  };
  PresentedFrame CaptureFrame() const;

  // Draws the records of every batch in use; answers the records drawn and the texture switches.
  int32_t DrawBatches(int32_t& switches);
  // Blend function and program of a record's material.
  void ApplyMaterial(int32_t material, bool textured, const WindowSize& window);
  bool IsDesktopGl() const;

  const GlApi& gl_;
  uint32_t indexBuffer_ = 0;
  SizeGetter size_;
  PresentFunction present_;
  BeforePresentHook beforePresent_;
  SurfaceSource surfaceSource_;
  std::vector<std::unique_ptr<QuadBatch>> batches_;
  size_t current_ = 0;
  std::map<int32_t, std::unique_ptr<ShaderProgram>> programs_;
  ClipRect clip_;
  TextureCache textures_;
  RenderStats stats_;
  std::optional<WindowSize> viewport_;
  std::set<int32_t> warnedMaterials_;
  std::optional<PresentedFrame> presented_;
  bool recordOwners_ = false;
  bool frameOwners_ = false;
  uint32_t owner_ = 0;
  // By batch, the owner of each quad while recording.
  std::vector<std::vector<uint32_t>> quadOwners_;
  std::unique_ptr<ShaderProgram> ownerPrograms_[2];  // untextured, textured; made at the first owner pass
  QuadRenderer* previous_ = nullptr;                 // the renderer that was current before this one
};

}  // namespace qlx
