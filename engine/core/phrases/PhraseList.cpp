/*
 * Holds the built-in forbidden patterns and the process-wide list that starts from them. Patterns
 * enter the list in their plain spelling with the folded flag down; the phrase filter rewrites
 * them in place on its first lookup and raises the flag. Replacing the patterns lowers it again,
 * which makes the filter fold the new ones before it compares.
 */
#include "engine/core/phrases/PhraseList.h"

#include <utility>

namespace qlx {

namespace {

// Common English and Russian obscenities, insults and their stems.
std::vector<std::u16string> BuiltinPatterns() {
  // Write Latin entries in lowercase: the filter lowers the ASCII capitals of the word but not
  // those of a pattern, so a capital here would never match. Look-alike characters need no special
  // spelling, because the pattern and the word go through the same fold. Order does not change
  // whether a word is found, only which pattern is logged, as the lookup stops at the first match:
  // "wanker" stops at its whole-word entry before "wank*" is tried.
  return {
      // Whole words.
      u"ass",
      u"arse",
      u"cunt",
      u"dick",
      u"prick",
      u"twat",
      u"wank",
      u"slut",
      u"whore",
      u"bitch",
      u"bastard",
      u"douche",
      u"retard",
      u"moron",
      u"idiot",
      u"jerk",
      u"tosser",
      u"wanker",
      u"fag",
      u"faggot",
      u"nigger",
      u"nigga",
      u"cock",
      u"pussy",
      u"tits",
      u"\u0445\u0443\u0439",
      u"\u0431\u043b\u044f",
      u"\u0431\u043b\u044f\u0434\u044c",
      u"\u0441\u0443\u043a\u0430",
      u"\u0441\u0443\u043a\u0438",
      u"\u0436\u043e\u043f\u0430",
      u"\u0434\u0435\u0431\u0438\u043b",
      u"\u0434\u0443\u0440\u0430\u043a",
      u"\u043a\u043e\u0437\u0451\u043b",
      u"\u043b\u043e\u0445",
      u"\u0447\u043c\u043e",
      u"\u0443\u0440\u043e\u0434",
      // Stems at the start of a word.
      u"fuck*",
      u"shit*",
      u"bullshit*",
      u"asshole*",
      u"dickhead*",
      u"motherf*",
      u"cocksuck*",
      u"wank*",
      u"bitch*",
      u"whor*",
      u"slut*",
      u"retard*",
      u"\u0445\u0443\u0435*",
      u"\u0445\u0443\u0451*",
      u"\u0445\u0443\u044f*",
      u"\u043f\u0438\u0437\u0434*",
      u"\u0435\u0431\u0430*",
      u"\u0451\u0431*",
      u"\u0435\u0431\u043b*",
      u"\u0431\u043b\u044f\u0434*",
      u"\u043c\u0443\u0434\u0430\u043a*",
      u"\u043c\u0443\u0434\u0438\u043b*",
      u"\u0437\u0430\u043b\u0443\u043f*",
      u"\u043f\u0438\u0434\u043e\u0440*",
      u"\u043f\u0438\u0434\u0430\u0440*",
      u"\u0433\u0430\u043d\u0434\u043e\u043d*",
      u"\u0448\u043b\u044e\u0445*",
      u"\u0434\u043e\u043b\u0431\u043e\u0451\u0431*",
      u"\u0443\u0451\u0431*",
      u"\u0443\u0435\u0431*",
      // Stems at the end of a word.
      u"*fucker",
      u"*fucking",
      u"*\u0451\u0431\u0430\u043d\u044b\u0439",
      u"*\u0435\u0431\u0430\u043b",
      u"*\u0435\u0431\u0430\u0442\u044c",
      // Stems anywhere in a word.
      u"*fuck*",
      u"*shit*",
      u"*cunt*",
      u"*\u0445\u0443\u0439*",
      u"*\u043f\u0438\u0437\u0434*",
      u"*\u0435\u0431\u0430\u043d*",
      u"*\u0451\u0431\u0430\u043d*",
      u"*\u0431\u043b\u044f\u0434*",
  };
}

}  // namespace

PhraseList::PhraseList() : patterns_(BuiltinPatterns()) {}

PhraseList& PhraseList::Instance() { return Singleton<PhraseList>::Instance(); }

void PhraseList::SetPatternsForTest(std::vector<std::u16string> patterns) {
  patterns_ = std::move(patterns);
  folded_ = false;
}

}  // namespace qlx
