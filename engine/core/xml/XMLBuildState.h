#pragma once

#include <expat.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/xml/XMLArena.h"
#include "engine/core/xml/XMLElement.h"

namespace qlx {

// The parser's working record during one XMLLoader::Execute, with its three handlers.
class XMLBuildState {
 public:
  XMLBuildState(XML_Parser parser, int32_t maxDepth);
  ~XMLBuildState();

  // The document after Finish.
  const IntrusivePtr<XMLElement>& GetDocument() const { return document_; }
  bool IsTooDeep() const { return tooDeep_; }
  // Ends the elements still open (after a failed parse) with what they collected so far, and gives the
  // document its children.
  void Finish();

  static void XMLCALL OnStartElement(void* state, const XML_Char* name, const XML_Char** attributes);
  static void XMLCALL OnEndElement(void* state, const XML_Char* name);
  static void XMLCALL OnCharacterData(void* state, const XML_Char* text, int length);

 private:
  // An element still open, with where its child entries and its text start in the shared lists.
  struct Open {
    XMLElement* element;
    size_t childStart;
    size_t textStart;
  };
  // A name kept in the arena once per document.
  struct Name {
    const char* text = nullptr;
    uint32_t size = 0;
    uint32_t hash = 0;
  };
  static constexpr size_t kNameSlots = 256;
  // A name as expat gave it and as it is kept: expat hands the same names out again from the same
  // places, so most names are found here by one compare of their bytes.
  struct Given {
    const XML_Char* text = nullptr;
    std::string_view kept;
  };

  // Gives the innermost open element its children and text and closes it.
  void Close();
  // The name's copy in the arena, shared with every earlier use of the same name.
  std::string_view Intern(const char* name);
  // The same, looked up first in the given place.
  std::string_view Keep(Given& given, const XML_Char* name);
  // The order of the last start tag's attributes by name (indices into lastAttributes_).
  void SortAttributes(size_t count);

  XML_Parser parser_;
  int32_t maxDepth_;
  bool tooDeep_ = false;
  // The document's elements and strings all come from here.
  IntrusivePtr<XMLArena> arena_;
  IntrusivePtr<XMLElement> document_;
  // The document first, the innermost element last.
  std::vector<Open> open_;
  // The child entries of every open element, outermost first; an element's list is stored once, when it
  // ends.
  std::vector<XMLElement::Child> children_;
  // The same for the texts.
  std::string text_;
  // The last element name, and the last start tag's attribute names in the order given and the order of
  // their names: a tag with the same names in the same order is sorted the same way.
  Given lastElement_;
  std::vector<Given> lastAttributes_;
  std::vector<uint32_t> order_;
  size_t lastCount_ = 0;
  std::array<Name, kNameSlots> names_{};
};

}  // namespace qlx
