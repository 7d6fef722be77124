/*
 * Feeds a document to expat, whose callbacks grow a separate tree in an XMLBuildState, and
 * attaches that tree's top-level elements to the root only once parsing has ended. A failed parse
 * thus leaves the root as it was unless keepOnError asks for the partial result. A memory file is
 * handed over whole, while other sources pass through one reused buffer. The source is read from
 * its current position and left advanced, so a second Execute needs a rewound or new source.
 */
#include "engine/core/xml/XMLLoader.h"

#include <expat.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "engine/core/files/BaseFile.h"
#include "engine/core/files/File.h"
#include "engine/core/files/MemoryFile.h"
#include "engine/core/log/LogLine.h"
#include "engine/core/xml/XMLBuildState.h"
#include "engine/core/xml/XMLElement.h"

namespace qlx {

namespace {

struct ParserDeleter {
  void operator()(XML_Parser parser) const { XML_ParserFree(parser); }
};
using ParserPtr = std::unique_ptr<std::remove_pointer_t<XML_Parser>, ParserDeleter>;

void MoveInto(XMLElement& root, const XMLElement& document, bool replace) {
  if (replace) root.RemoveAllChildren();
  for (const XMLElement::Child& child : document.GetChildren()) {
    // The old element goes before the new one is added; in the other order the last child of that
    // name would be the new one itself.
    if (!replace) root.RemoveLastChild(child.name);
    root.AddChild(child.name, child.element);
  }
}

}  // namespace

XMLLoader::XMLLoader(const std::u16string& path, const IntrusivePtr<XMLElement>& root)
    : root_(root ? root : MakeIntrusive<XMLElement>()) {
  IntrusivePtr<File> file = MakeIntrusive<File>();
  // A failed open leaves source_ null, which makes Execute answer null without touching the root.
  if (file->Open(path, File::kModeRead)) source_ = file;
}

XMLLoader::XMLLoader(const IntrusivePtr<BaseFile>& file, const IntrusivePtr<XMLElement>& root)
    : source_(file), root_(root ? root : MakeIntrusive<XMLElement>()) {}

XMLLoader::~XMLLoader() = default;

void XMLLoader::SetSource(const IntrusivePtr<BaseFile>& file) { source_ = file; }

void XMLLoader::SetRoot(const IntrusivePtr<XMLElement>& root) { root_ = root; }

IntrusivePtr<XMLElement> XMLLoader::Execute(bool replace, bool keepOnError) {
  if (!source_) return nullptr;
  const ParserPtr parser(XML_ParserCreate(nullptr));
  if (!parser) {
    LogLine(LogLevel::Error) << "XMLLoader::Execute"
                             << " Can't allocate buffer for reading";
    std::abort();
  }
  XMLBuildState state(parser.get(), kMaxDepth);
  XML_SetUserData(parser.get(), &state);
  XML_SetElementHandler(parser.get(), &XMLBuildState::OnStartElement, &XMLBuildState::OnEndElement);
  XML_SetCharacterDataHandler(parser.get(), &XMLBuildState::OnCharacterData);
  // No external entity handler is set, so no external entity or DTD is ever read.
  XML_SetParamEntityParsing(parser.get(), XML_PARAM_ENTITY_PARSING_NEVER);

  const auto feed = [&](const char* bytes, int32_t count, bool final) {
    if (XML_Parse(parser.get(), bytes, count, final ? XML_TRUE : XML_FALSE) != XML_STATUS_ERROR) return true;
    const std::string detail =
        state.IsTooDeep() ? std::string("nesting too deep") : XML_ErrorString(XML_GetErrorCode(parser.get()));
    LogLine(LogLevel::Error) << "Failed parsing \""
                             << (sourceName_.empty() ? source_->GetName() : sourceName_) << "\": " << detail
                             << " at line " << static_cast<uint64_t>(XML_GetCurrentLineNumber(parser.get()));
    return false;
  };

  bool failed = false;
  if (auto* memory = dynamic_cast<MemoryFile*>(source_.get())) {
    // A document already in memory goes to the parser in one call: a token split over several calls is
    // scanned again from its start on every call.
    const int32_t position = std::clamp(memory->GetPosition(), 0, memory->GetSize());
    const int32_t count = memory->GetSize() - position;
    // An empty range still makes one final call with a valid pointer; expat reports a document
    // without elements as an error, so Execute answers null.
    const char* bytes = count > 0 ? reinterpret_cast<const char*>(memory->GetData()) + position : "";
    memory->Seek(0, BaseFile::kSeekEnd);
    failed = !feed(bytes, count, true);
  } else {
    // With 10 MiB left the buffer takes 4 MiB and the loop reads 4, 4 and 2 MiB, the last piece
    // marked final. With nothing left the size is still 1, and the first pass feeds zero bytes as
    // the final piece.
    const int32_t pieceSize = std::clamp(source_->GetSize() - source_->GetPosition(), 1, kChunkSize);
    std::unique_ptr<char[]> buffer(new (std::nothrow) char[size_t(pieceSize)]);
    if (!buffer) {
      LogLine(LogLevel::Error) << "XMLLoader::Execute"
                               << " Can't allocate buffer for reading";
      std::abort();
    }
    for (;;) {
      const int32_t wanted = std::clamp(source_->GetSize() - source_->GetPosition(), 0, pieceSize);
      const int32_t got = std::max(0, source_->Read(buffer.get(), wanted));
      // A short or failed read also counts as the end: the loop stops, and expat reports an error
      // if the document is incomplete.
      const bool final = got < wanted || wanted == 0 || source_->GetPosition() >= source_->GetSize();
      if (!feed(buffer.get(), got, final)) {
        failed = true;
        break;
      }
      if (final) break;
    }
  }

  state.Finish();
  if (!failed || keepOnError) MoveInto(*root_, *state.GetDocument(), replace);
  return failed ? nullptr : root_;
}

}  // namespace qlx
