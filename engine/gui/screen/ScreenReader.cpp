/*
 * Fills a GUIScreen from its layout's root element through a table that maps key names to small
 * setters. A hit area is read by a second, nested table into a temporary pair of corners, which
 * then goes to the screen as one rectangle. The outcome of loading the root component is stored in
 * the screen's loaded_ flag.
 */
#include "engine/gui/screen/ScreenReader.h"

#include "engine/core/text/Parsing.h"
#include "engine/core/xml/XMLElement.h"
#include "engine/core/xml/XMLKeyTable.h"
#include "engine/gui/screen/GUIScreen.h"
#include "engine/scene/repository/SceneRepository.h"

namespace qlx {

namespace {

// The corners of a "hitarea": the last of each kind counts.
struct HitAreaCorners {
  Vector2f a;
  Vector2f b;
};

// Parses the element as a scene position and drops z; a missing element leaves the point at its
// default value.
Vector2f CornerOf(const IntrusivePtr<XMLElement>& element) {
  Vector3f point;
  if (element) SceneRepository::Instance().ParsePosition(element, point);
  return Vector2f(point.x, point.y);
}

const XMLKeyTable<HitAreaCorners>& CornerKeys() {
  // Built on the first call and shared afterwards. Both spellings of a corner write the same
  // field, so "topleft" read after "lefttop" replaces it.
  static const XMLKeyTable<HitAreaCorners> keys = {
      {"lefttop", [](HitAreaCorners& c, const XMLKeyValue& v) { c.a = CornerOf(v.element); }},
      {"topleft", [](HitAreaCorners& c, const XMLKeyValue& v) { c.a = CornerOf(v.element); }},
      {"rightbottom", [](HitAreaCorners& c, const XMLKeyValue& v) { c.b = CornerOf(v.element); }},
      {"bottomright", [](HitAreaCorners& c, const XMLKeyValue& v) { c.b = CornerOf(v.element); }},
  };
  return keys;
}

}  // namespace

const XMLKeyTable<GUIScreen>& ScreenReader::Keys() {
  static const XMLKeyTable<GUIScreen> keys = {
      {"name", [](GUIScreen& s, const XMLKeyValue& v) { s.SetName(v.text); }, XMLKeyPlace::kChildOrAttribute},
      {"hitarea",
       [](GUIScreen& s, const XMLKeyValue& v) {
         HitAreaCorners corners;
         // Without an element the corners keep their defaults, and the area is added all the same.
         if (v.element) CornerKeys().Read(corners, *v.element);
         s.AddHitArea(corners.a, corners.b);
       }},
      {"layer", [](GUIScreen& s, const XMLKeyValue& v) { s.SetLayer(ToInt(v.text)); }},
      {"rootcomponent",
       [](GUIScreen& s, const XMLKeyValue& v) {
         // A second root component is ignored.
         if (!s.IsLoaded() && v.element) s.loaded_ = s.GetRoot()->Load(v.element);
       }},
  };
  return keys;
}

void ScreenReader::Read(GUIScreen& screen, const XMLElement& element) { Keys().Read(screen, element); }

}  // namespace qlx
