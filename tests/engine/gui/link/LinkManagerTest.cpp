/*
 * Checks how links in text are built, cached, purged and answered. A recording handler stands in
 * for real link types: the manager parses a link text, picks the handler by type name and passes
 * it the arguments, and the handler's lists show which calls got through. Later tests turn to the
 * manager's periodic task, driven by advancing the fixture clock and running the task manager, and
 * to the link factory that rich text uses. Handlers must be registered before a link of their type
 * can be built, which RegisterNickAndWww does for most tests.
 */
#include "engine/gui/link/LinkManager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/base/Singleton.h"
#include "engine/core/tasks/Core.h"
#include "engine/gui/link/LinkHandler.h"
#include "engine/gui/signal/has_slots.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/node/VisualProperties.h"
#include "engine/scene/text/BuildRichText.h"
#include "engine/scene/text/Font.h"
#include "engine/scene/text/RichTextSettings.h"
#include "engine/scene/text/TextObject.h"
#include "engine/scene/text/TextStyle.h"
#include "tests/engine/scene/text/TextFixture.h"

namespace qlx::test::link_manager_test {
namespace {

using Links = ::qlx::LinkManager;

using Arguments = std::vector<std::u16string>;

// Records every build and event; builds a 10 × 4 node, or nothing when told to.
class RecordingHandler : public LinkHandler {
 public:
  explicit RecordingHandler(int32_t id, bool buildsNothing = false, bool answer = true)
      : LinkHandler(id), buildsNothing_(buildsNothing), answer_(answer) {}

  IntrusivePtr<TextObject> CreateTextObject(const Arguments& arguments, const TextStyle& style) override {
    // Noted before the null return, so a build that yields nothing still counts. The tests tell a
    // cache hit from a rebuild by the length of this list.
    builds.push_back(arguments);
    if (buildsNothing_) return nullptr;
    auto node = MakeIntrusive<SceneNode>();
    node->SetVisualProperties(VisualProperties(10.0f, 4.0f, -1.0f, -1.0f));
    auto object = MakeIntrusive<TextObject>(node, style.text, true, Vector2f());
    // A link such as ":www" parses to no arguments, and front() on an empty vector is undefined,
    // so the link text is then left as it is.
    if (!arguments.empty()) object->LinkText() = arguments.front();
    object->HintText() = u"hint";
    return object;
  }

  bool HandleEvent(const Arguments& arguments, int32_t event) override {
    events.push_back({arguments, event});
    return answer_;
  }

  struct Event {
    Arguments arguments;
    int32_t event;
    // EXPECT_EQ on the event vectors needs this comparison; it compares the arguments and the
    // event number together.
    bool operator==(const Event&) const = default;
  };
  std::vector<Arguments> builds;
  std::vector<Event> events;

 private:
  bool buildsNothing_;
  bool answer_;
};

// Records "id:cache size" for every notification.
class LinkListener : public sigslot::has_slots {
 public:
  void OnLinksChanged(int32_t id) {
    // Reads the cache size at the moment of the call, so the recorded string proves whether the
    // purge ran before the notification.
    calls.push_back(std::to_string(id) + ":" + std::to_string(Links::Instance().GetCacheSize()));
  }
  std::vector<std::string> calls;
};

// The block font in slot 0, a font of type 7 in slot 1; handlers "nick" (id 10) and "www" (id 11) once
// registered.
class LinkManagerFixture : public TextFixture {
 protected:
  void SetUp() override {
    TextFixture::SetUp();
    Font::Load(1, "/sample/font/ids.xml");
  }

  // Keeps its own pointers to both handlers, so that a test can read their records after the
  // manager has called them. Until this runs, both names are unknown to the manager.
  void RegisterNickAndWww() {
    nick = MakeIntrusive<RecordingHandler>(10);
    www = MakeIntrusive<RecordingHandler>(11);
    Manager().RegisterHandler(u"nick", nick);
    Manager().RegisterHandler(u"www", www);
  }

  static Links& Manager() { return Links::Instance(); }

  static TextStyle Style(std::u16string text, int32_t slot = 0, uint32_t color = 0xFFFFFFFFu,
                         uint32_t shadow = 0xFF000000u) {
    return TextStyle(std::move(text), Font::GetByIndex(slot), color, shadow);
  }

  IntrusivePtr<RecordingHandler> nick;
  IntrusivePtr<RecordingHandler> www;
};

using LinkManager = LinkManagerFixture;

// The second request for an equal style must return the same object without asking the handler
// again: one build for two calls.
TEST_F(LinkManager, OneObjectPerEqualStyle) {
  RegisterNickAndWww();
  const IntrusivePtr<TextObject> first = Manager().CreateLink(Style(u":nick|Bob}"));
  ASSERT_TRUE(first);
  EXPECT_EQ(Manager().CreateLink(Style(u":nick|Bob}")), first);
  EXPECT_EQ(first->GetLinkId(), 10);
  EXPECT_EQ(first->GetLinkText(), u"Bob");
  EXPECT_EQ(first->GetHintText(), u"hint");
  EXPECT_EQ(nick->builds, (std::vector<Arguments>{{u"Bob"}}));

  struct Case {
    const char* name;
    TextStyle style;
  };
  // Each entry differs from the first style in one property, so each must get its own cache entry.
  // The last one lacks the closing brace: it parses to the same type and argument, yet the raw
  // text is part of the key, so it is built separately.
  const Case others[] = {
      {"colour", Style(u":nick|Bob}", 0, 0xFFFF0000u)},
      {"shadow colour", Style(u":nick|Bob}", 0, 0xFFFFFFFFu, 0u)},
      {"font type", Style(u":nick|Bob}", 1)},
      {"text", Style(u":nick|Bob")},
  };
  for (const Case& other : others) {
    SCOPED_TRACE(other.name);
    const IntrusivePtr<TextObject> object = Manager().CreateLink(other.style);
    ASSERT_TRUE(object);
    EXPECT_NE(object, first);
    EXPECT_EQ(Manager().CreateLink(other.style), object);
  }
  // One build for the first style and one for each of the four others; the repeated requests in
  // the loop add none.
  EXPECT_EQ(nick->builds.size(), 5u);
  EXPECT_EQ(Manager().GetCacheSize(), 5u);
}

// A handler's null answer takes a cache entry, so the handler is not asked again. A text without a
// registered handler leaves no entry, so a handler registered later can still serve it.
TEST_F(LinkManager, NullBuildIsCachedUnknownTypeIsNot) {
  RegisterNickAndWww();
  auto empty = MakeIntrusive<RecordingHandler>(20, true);
  Manager().RegisterHandler(u"empty", empty);
  EXPECT_FALSE(Manager().CreateLink(Style(u":empty|x}")));
  EXPECT_FALSE(Manager().CreateLink(Style(u":empty|x}")));
  EXPECT_EQ(empty->builds.size(), 1u);
  EXPECT_EQ(Manager().GetCacheSize(), 1u);
  // Three ways to find no handler: an unregistered type, a bar before the first colon, and no
  // colon at all. The cache stays at the one null entry.
  EXPECT_FALSE(Manager().CreateLink(Style(u":ghost|x}")));
  EXPECT_FALSE(Manager().CreateLink(Style(u"|:nick|x}")));
  EXPECT_FALSE(Manager().CreateLink(Style(u"nick")));
  EXPECT_EQ(Manager().GetCacheSize(), 1u);
}

TEST_F(LinkManager, PurgeCacheByHandlerId) {
  RegisterNickAndWww();
  Manager().CreateLink(Style(u":nick|Bob}"));
  Manager().CreateLink(Style(u":nick|Ann}"));
  const IntrusivePtr<TextObject> site = Manager().CreateLink(Style(u":www|a.org}"));
  // Drops both nick entries by the handler's id and leaves the www entry, which the next request
  // returns as the same object.
  Manager().PurgeCache(10);
  EXPECT_EQ(Manager().GetCacheSize(), 1u);
  EXPECT_EQ(Manager().CreateLink(Style(u":www|a.org}")), site);
  Manager().CreateLink(Style(u":nick|Bob}"));
  // The second Bob is the rebuild after the purge; Ann was not asked for again.
  EXPECT_EQ(nick->builds, (std::vector<Arguments>{{u"Bob"}, {u"Ann"}, {u"Bob"}}));
  Manager().PurgeCache(Links::kAllLinks);
  EXPECT_EQ(Manager().GetCacheSize(), 0u);
}

// The result is the handler's own answer, so "deaf" gives false although it is found and called.
// Texts that are no link or name an unknown type give false too. A missing closing brace does not
// matter, as the www case shows.
TEST_F(LinkManager, HandleLinkEventAnswersTheHandler) {
  RegisterNickAndWww();
  Manager().RegisterHandler(u"deaf", MakeIntrusive<RecordingHandler>(30, false, false));
  struct Case {
    std::u16string text;
    int32_t event;
    bool handled;
  };
  const Case cases[] = {
      {u":nick|Bob}", 1, true}, {u":www|a.org", 18, true}, {u":deaf|x}", 2, false},
      {u":ghost|x}", 1, false}, {u"nick|Bob}", 1, false},  {u"", 1, false},
  };
  for (const Case& test : cases) EXPECT_EQ(Manager().HandleLinkEvent(test.text, test.event), test.handled);
  EXPECT_EQ(nick->events, (std::vector<RecordingHandler::Event>{{{u"Bob"}, 1}}));
  EXPECT_EQ(www->events, (std::vector<RecordingHandler::Event>{{{u"a.org"}, 18}}));
}

TEST_F(LinkManager, RegisterHandlerStartsTheTaskOnce) {
  // Attached before the first use of the manager, so that the constructor's line is caught; the
  // task count is taken first for the same reason.
  log = AttachRecordingLog();
  const int32_t tasks = Core::Instance().GetTaskManager().GetTaskCount();
  Links& manager = Links::Instance();
  // A null handler and an empty name are both refused: no task starts, nothing is stored, and the
  // log at the end holds no line for them.
  manager.RegisterHandler(u"nick", nullptr);
  manager.RegisterHandler(u"", MakeIntrusive<RecordingHandler>(10));
  EXPECT_FALSE(manager.GetTask());
  EXPECT_FALSE(manager.FindHandler(u""));
  auto first = MakeIntrusive<RecordingHandler>(10);
  auto second = MakeIntrusive<RecordingHandler>(10);
  manager.RegisterHandler(u"nick", first);
  ASSERT_TRUE(manager.GetTask());
  const IntrusivePtr<Links::GCTask> task = manager.GetTask();
  // Registering a name again replaces its handler but keeps the running task, so the task count
  // grows by one in total.
  manager.RegisterHandler(u"nick", second);
  manager.RegisterHandler(u"www", MakeIntrusive<RecordingHandler>(11));
  EXPECT_EQ(manager.GetTask(), task);
  EXPECT_EQ(task->GetName(), "LinkManager");
  EXPECT_EQ(task->GetInterval(), 100u);
  EXPECT_EQ(Core::Instance().GetTaskManager().GetTaskCount(), tasks + 1);
  EXPECT_EQ(manager.FindHandler(u"nick"), second);
  // Type names are matched with case.
  EXPECT_FALSE(manager.FindHandler(u"NICK"));
  EXPECT_EQ(log->Texts(), (std::vector<std::string>{"LinkManager::LinkManager",
                                                    " * LinkManager: handler registered: \"nick\"",
                                                    " * LinkManager: handler registered: \"nick\"",
                                                    " * LinkManager: handler registered: \"www\""}));
}

// Marking only notes an id. The next pass first purges the entries of all noted ids and then
// notifies the listeners, so a listener that rebuilds its links cannot get a stale object.
TEST_F(LinkManager, PassPurgesThenAnnouncesPendingIdsAscending) {
  RegisterNickAndWww();
  Manager().RegisterHandler(u"ip", MakeIntrusive<RecordingHandler>(12));
  Manager().CreateLink(Style(u":nick|Bob}"));
  Manager().CreateLink(Style(u":www|a.org}"));
  Manager().CreateLink(Style(u":ip|10.0.0.1}"));
  LinkListener first;
  LinkListener second;
  Manager().connect(&first, &LinkListener::OnLinksChanged);
  Manager().connect(&second, &LinkListener::OnLinksChanged);
  Manager().MarkLinksChanged(11);
  Manager().MarkLinksChanged(10);
  // Marked twice before the pass, yet announced once.
  Manager().MarkLinksChanged(11);
  TaskManager& tasks = Core::Instance().GetTaskManager();
  // The task interval is 100: at 99 nothing may happen, and one more makes the pass due.
  clock->Advance(99);
  tasks.Run();
  EXPECT_TRUE(first.calls.empty());
  clock->Advance(1);
  tasks.Run();
  // Three entries were cached and both pending ids are purged before the first call, so already
  // "10" sees just the ip entry left. The order is by id, not by marking.
  EXPECT_EQ(first.calls, (std::vector<std::string>{"10:1", "11:1"}));
  EXPECT_EQ(second.calls, first.calls);
  clock->Advance(100);
  tasks.Run();
  // The pending ids were cleared by the last pass, so this one announces nothing.
  EXPECT_EQ(first.calls.size(), 2u);
  Manager().MarkLinksChanged(Links::kAllLinks);
  clock->Advance(100);
  tasks.Run();
  // kAllLinks is announced under its own value, after the remaining ip entry has gone as well.
  EXPECT_EQ(first.calls, (std::vector<std::string>{"10:1", "11:1", "-100000:0"}));
}

// Rich text reaches the manager through a factory that is in place only during the manager's life.
// Without it, the same markup is laid out as plain characters.
TEST_F(LinkManager, FactoryInstalledWhileTheManagerLives) {
  RegisterNickAndWww();
  auto width = [](const std::u16string& text) {
    auto parent = MakeIntrusive<SceneNode>();
    BuildRichText(text, parent, 0, 0xFFFFFFFFu, -1, 0xFF000000u);
    Vector2f min;
    Vector2f max;
    parent->GetBounds(min, max, true, true);
    return max.x - min.x;
  };
  EXPECT_TRUE(RichTextSettings::CreateLink(Style(u":nick|Bob}")));
  const float linked = width(u"A#{:nick|Bob}A");
  EXPECT_EQ(nick->builds.size(), 2u);
  Singleton<Links>::Destroy();
  EXPECT_FALSE(RichTextSettings::CreateLink(Style(u":nick|Bob}")));
  const float literal = width(u"A#{:nick|Bob}A");
  EXPECT_EQ(nick->builds.size(), 2u);
  // Two letters of 8 around the handler's node of width 10 give 26. As literal text, the 14
  // characters take 14 × 8 = 112.
  EXPECT_EQ(linked, 26.0f);
  EXPECT_EQ(literal, 112.0f);
}

}  // namespace
}  // namespace qlx::test::link_manager_test
