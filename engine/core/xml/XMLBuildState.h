#pragma once

#include <expat.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/xml/XMLArena.h"
#include "engine/core/xml/XMLElement.h"

namespace qlx {

// The parser's working record during one XMLLoader::Execute, with its three handlers.
class XMLBuildState {
 public:
  XMLBuildState(XML_Parser parser, int32_t maxDepth);

  const IntrusivePtr<XMLElement>& GetDocument() const { return document_; }
  bool IsTooDeep() const { return tooDeep_; }
  // Gives the elements still open (after a failed parse) the text they collected so far.
  void Finish();

  static void XMLCALL OnStartElement(void* state, const XML_Char* name, const XML_Char** attributes);
  static void XMLCALL OnEndElement(void* state, const XML_Char* name);
  static void XMLCALL OnCharacterData(void* state, const XML_Char* text, int length);

 private:
  XML_Parser parser_;
  int32_t maxDepth_;
  int32_t depth_ = 0;
  bool tooDeep_ = false;
  // The document's elements and strings all come from here.
  IntrusivePtr<XMLArena> arena_;
  IntrusivePtr<XMLElement> document_;
  XMLElement* current_;
  // The text of every open element, outermost first; textStarts_[depth] is where the element at that
  // depth (1 for the document element) starts. An element's text is stored once, when it ends.
  std::string text_;
  std::vector<size_t> textStarts_;
};

}  // namespace qlx
