// Text > Spell Check on a laid-out page: the walk over the tokens with a
// word-list engine, each button of the Spell Check dialog, and one check
// with the system's en_US dictionary.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "marked_text.h"
#include "page/commands/spell_check.h"
#include "page/commands/spell_check_dialog.h"
#include "page/editing/tokens.h"
#include "page/editing/undo.h"
#include "page/view/quorin_view.h"
#include "platform/ini/ini_file.h"
#include "platform/ui/responder.h"
#include "support/responder_gtest.h"
#include "support/test_support.h"

namespace {

using edittest::LaidOut;
using plat::Responder;

// Knows a few words; suggests from a table.
class WordList : public SpellEngine {
 public:
  // An exact, case-sensitive lookup. "Html" is therefore unknown here, and a word in capitals that
  // still passes was let through by the walk, not by this list.
  bool Check(const std::string& word) override { return kWords.count(word) > 0; }
  // A word without an entry gets an empty list, so the tests also cover a dialog that has nothing
  // to offer.
  std::vector<std::string> Suggest(const std::string& word) override {
    const auto it = kSuggestions.find(word);
    return it == kSuggestions.end() ? std::vector<std::string>{} : it->second;
  }
  inline static const std::set<std::string> kWords = {"the", "cat", "sat", "on", "mat", "a", "dog", "caf\xc3\xa9"};
  // Keys are matched byte for byte in UTF-8. The final e of the last suggestion is written as \x65
  // because a plain e would be read as one more digit of the \xa9 escape before it.
  inline static const std::map<std::string, std::vector<std::string>> kSuggestions = {
      {"Teh", {"the", "ten", "Tet"}},
      {"kat", {"cat", "kit"}},
      {"mta", {"mat"}},
      {"br\xc3\xbbl\xc3\xa9", {"br\xc3\xbbl\xc3\xa9\x65"}}};
};

// The page text the walk has selected: the word it shows.
std::string Selected(LaidOut& f) {
  // Cuts the range from the caret up to, but not including, the selection end out of the page
  // source. A letter written as a reference therefore appears as &eacute; here, while the dialog
  // shows the letter itself.
  return f.Text().substr(static_cast<size_t>(f.page().m_nCaret),
                         static_cast<size_t>(f.page().m_nSelEnd - f.page().m_nCaret));
}

// Installs the word list for every test and keeps the helpers. The tests that want the system's
// dictionary replace the factory again in their own body.
class SpellCheck : public ::testing::Test {
 protected:
  void SetUp() override {
    SetSpellEngineFactory([] { return std::make_unique<WordList>(); });
  }
  // An empty factory brings back the default engine, so the word list does not leak into tests
  // outside this fixture.
  void TearDown() override { SetSpellEngineFactory({}); }
  // Null once the check has ended. A click can end it, so the tests fetch the pointer anew and
  // test it before they use it.
  static CSpellCheckDlg* Dialog(LaidOut& f) { return static_cast<CSpellCheckDlg*>(f.p.view.m_Tools.m_pSpellDlg); }
  // The words the walk stops at, pressing `button` at each, until it is done.
  static std::vector<std::string> Walk(LaidOut& f, int button) {
    std::vector<std::string> shown;
    // The answer must be queued before the check starts: on a page without unknown words the
    // closing message already comes up inside OnSpellCheck.
    Responder r;
    r.MessageBox(plat::IDOK);  // "Done spell checking"
    f.p.view.OnSpellCheck();
    // The guard ends the loop after 20 words, so a walk that fails to finish gives a failed
    // comparison instead of a hang.
    for (int guard = 0; Dialog(f) && guard < 20; ++guard) {
      shown.push_back(Selected(f));
      // Dialog and selection must show the same word. This comparison suits pages without
      // references in their words, because the selection is source text and the dialog text is
      // decoded.
      EXPECT_EQ(Dialog(f)->GetDlgItemText(IDC_SPELL_WORD), shown.back());
      Dialog(f)->ClickButton(button);
    }
    EXPECT_EQ(r.asked().size(), 1u);
    // The empty check keeps a missing message from reading past the end of the list; the EXPECT
    // before it does not stop the function.
    EXPECT_EQ(r.asked().empty() ? "" : r.asked()[0].text, kDoneSpellChecking);
    return shown;
  }
};

TEST_F(SpellCheck, TheWalkStopsAtEachUnknownWordOnce) {
  using Words = std::vector<std::string>;
  // In the first case HTML and NASA are not in the word list and still pass, since words wholly in
  // capitals are skipped; Html is not and stops the walk. With the caret before "kat", the walk
  // goes to the end and then covers the start, so "Teh" comes last. A selection confines it to the
  // selected words and there is no wrap.
  struct Case {
    const char* marked;
    Words shown;
  } cases[] = {
      {"|<html><body>the Teh HTML NASA Html &amp; <b>kat</b> sat</body></html>", Words{"Teh", "Html", "kat"}},
      {"|<html><body><a href=\"zzz\">the</a> mat</body></html>", Words{}},  // inside tags: never
      {"<html><body>Teh on [kat mta] dog zzz</body></html>", Words{"kat", "mta"}},  // the selection only
      {"<html><body>Teh on |kat mta</body></html>", Words{"kat", "mta", "Teh"}},     // to the end, then wraps
      {"<html><body>|Teh on kat</body></html>", Words{"Teh", "kat"}},                // each once though the check began on one
      {"<html><body>aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa the</body></html>", Words{"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"}},
  };
  for (const Case& c : cases) {
    LaidOut f(c.marked);
    EXPECT_EQ(Walk(f, IDC_SPELL_IGNORE), c.shown) << c.marked;
  }
}

// A reference to a letter is a letter of its word: the word is checked,
// shown and replaced whole, however the page writes the letter.
TEST_F(SpellCheck, AccentedWordsAreCheckedShownAndReplacedWhole) {
  // The first three words pass: both spellings of café decode to the same known word, and CRÈME is
  // all capitals. So the walk first stops at brûlé, without the full stop behind it.
  LaidOut f("|<html><body>the caf&eacute; caf&#233; CR&Egrave;ME br&ucirc;l&eacute;. cr&egrave;me &Eacute;t&eacute; "
            "&eacute;t&eacute;</body></html>");
  Responder r;
  r.MessageBox(plat::IDOK);
  f.p.view.OnSpellCheck();
  ASSERT_NE(Dialog(f), nullptr);
  EXPECT_EQ(Dialog(f)->GetDlgItemText(IDC_SPELL_WORD), "br\xc3\xbbl\xc3\xa9");
  // The selection covers the word as the page writes it. The replacement has to cut out exactly
  // this range, references included.
  EXPECT_EQ(Selected(f), "br&ucirc;l&eacute;");
  // The first suggestion is already in the field, so Replace without typing uses it. The result
  // goes back as br&ucirc;l&eacute;e, with its accented letters as references again.
  EXPECT_EQ(Dialog(f)->GetDlgItemText(IDC_SPELL_REPLACEMENT), "br\xc3\xbbl\xc3\xa9\x65");
  Dialog(f)->ClickButton(IDC_SPELL_REPLACE);
  ASSERT_NE(Dialog(f), nullptr);
  EXPECT_EQ(Dialog(f)->GetDlgItemText(IDC_SPELL_WORD), "cr\xc3\xa8me");
  EXPECT_EQ(Selected(f), "cr&egrave;me");
  Dialog(f)->ClickButton(IDC_SPELL_IGNORE_ALL);
  ASSERT_NE(Dialog(f), nullptr);
  EXPECT_EQ(Selected(f), "&Eacute;t&eacute;");
  Dialog(f)->ClickButton(IDC_SPELL_IGNORE);
  ASSERT_NE(Dialog(f), nullptr);
  // Ignore passes over the one occurrence it was pressed at, so the walk stops again at the same
  // word in small letters.
  EXPECT_EQ(Selected(f), "&eacute;t&eacute;");
  Dialog(f)->UserType(IDC_SPELL_REPLACEMENT, "summer");
  Dialog(f)->ClickButton(IDC_SPELL_REPLACE);
  EXPECT_EQ(Dialog(f), nullptr);
  EXPECT_TRUE(r.Done());
  EXPECT_EQ(f.Text(),
            "<html><body>the caf&eacute; caf&#233; CR&Egrave;ME br&ucirc;l&eacute;e. cr&egrave;me &Eacute;t&eacute; "
            "summer</body></html>");
}

TEST_F(SpellCheck, TheWalkScrollsTheShownWordIntoView) {
  std::string body;
  // 200 paragraphs of known words push the unknown one below the visible part, so the view has to
  // scroll to show it.
  for (int i = 0; i < 200; ++i) body += "<p>the cat sat on the mat</p>";
  LaidOut f("|<html><body>" + body + "<p>kat</p></body></html>");
  Responder r;
  f.p.view.OnSpellCheck();
  ASSERT_NE(Dialog(f), nullptr);
  const int k = TokenAt(f.page(), f.Text(), f.page().m_nCaret);
  // The index is used for the layout arrays below, so a word that belongs to no token must end the
  // test here.
  ASSERT_GE(k, 0);
  const int top = f.page().m_TokenTop[static_cast<size_t>(k)];
  const int y = f.p.view.GetScrollPosition().y;
  EXPECT_GE(top, y);
  // Together with the check above, this requires the whole height of the word inside the view, not
  // just its top edge.
  EXPECT_LE(top + f.page().m_TokenHeight[static_cast<size_t>(k)], y + f.p.view.GetClientRect().Height());
  // Queued this late because the first call stops at "kat"; the message comes with the Ignore that
  // ends the walk.
  r.MessageBox(plat::IDOK);
  Dialog(f)->ClickButton(IDC_SPELL_IGNORE);
}

TEST_F(SpellCheck, IgnoreAllPassesOverLaterOccurrences) {
  LaidOut f("|<html><body>kat Teh kat mta kat</body></html>");
  Responder r;
  r.MessageBox(plat::IDOK);
  f.p.view.OnSpellCheck();
  ASSERT_NE(Dialog(f), nullptr);
  // Of the five words, the third and the fifth are "kat" as well. They are passed over, so the
  // stops are kat, Teh and mta, and the next click ends the check.
  Dialog(f)->ClickButton(IDC_SPELL_IGNORE_ALL);  // kat
  EXPECT_EQ(Dialog(f)->m_strWord, "Teh");
  Dialog(f)->ClickButton(IDC_SPELL_IGNORE);
  EXPECT_EQ(Dialog(f)->m_strWord, "mta");
  Dialog(f)->ClickButton(IDC_SPELL_IGNORE);
  EXPECT_EQ(Dialog(f), nullptr);
  EXPECT_TRUE(r.Done());
}

TEST_F(SpellCheck, SuggestionsOfACapitalWordBeginWithACapital) {
  LaidOut f("|<html><body>Teh cat</body></html>");
  f.p.view.OnSpellCheck();
  CSpellCheckDlg* dlg = Dialog(f);
  ASSERT_NE(dlg, nullptr);
  // The table holds "the", "ten" and "Tet". The first two get a capital because the misspelt word
  // has one, and the order is kept.
  EXPECT_EQ(dlg->m_Suggestions, (std::vector<std::string>{"The", "Ten", "Tet"}));
  EXPECT_EQ(dlg->GetCount(IDC_SPELL_REPLACEMENT), 3);
  EXPECT_EQ(dlg->GetDlgItemText(IDC_SPELL_REPLACEMENT), "The");
  dlg->ClickButton(plat::IDOK);  // Done
  EXPECT_EQ(Dialog(f), nullptr);
}

TEST_F(SpellCheck, ReplaceAndReplaceAllEachOneUndoStep) {
  LaidOut f("|<html><body>kat on mta, kat sat</body></html>");
  const std::string before = f.Text();
  Responder r;
  r.MessageBox(plat::IDOK);
  f.p.view.OnSpellCheck();
  ASSERT_NE(Dialog(f), nullptr);
  // Replaces this occurrence at once and remembers the pair. The later "kat" changes when the walk
  // reaches it, which is why the text below still has it.
  Dialog(f)->ClickButton(IDC_SPELL_REPLACE_ALL);  // kat -> cat, here and later without stopping
  EXPECT_EQ(Dialog(f)->m_strWord, "mta");
  EXPECT_EQ(f.Text(), "<html><body>cat on mta, kat sat</body></html>");
  Dialog(f)->UserType(IDC_SPELL_REPLACEMENT, "mattress");
  Dialog(f)->ClickButton(IDC_SPELL_REPLACE);
  EXPECT_EQ(Dialog(f), nullptr);  // the second kat went by itself, then the end
  EXPECT_EQ(f.Text(), "<html><body>cat on mattress, cat sat</body></html>");
  EXPECT_TRUE(f.p.doc.IsModified());
  // Three replacements make three undo steps, taken back in reverse: the second "kat" that the
  // walk changed, then "mattress", then the first "kat".
  f.p.view.OnEditUndo();  // the walk's own replacement
  EXPECT_EQ(f.Text(), "<html><body>cat on mattress, kat sat</body></html>");
  f.p.view.OnEditUndo();
  f.p.view.OnEditUndo();
  EXPECT_EQ(f.Text(), before);
  EXPECT_TRUE(r.Done());
}

TEST_F(SpellCheck, LongerReplacementsMadeByTheWalkKeepTheWordsAfterThemInPlace) {
  // The caret stands between the two neighbouring words, so the check begins at the second "kat"
  // and meets the first one only after the wrap.
  LaidOut f("<html><body>mta kat |kat Teh kat mta</body></html>");
  Responder r;
  r.MessageBox(plat::IDOK);
  f.p.view.OnSpellCheck();
  ASSERT_NE(Dialog(f), nullptr);
  EXPECT_EQ(Selected(f), "kat");
  // Each replacement is three characters longer than the word it removes, so any word position
  // kept from before it is off by three for everything behind.
  Dialog(f)->UserType(IDC_SPELL_REPLACEMENT, "kitten");
  Dialog(f)->ClickButton(IDC_SPELL_REPLACE_ALL);
  EXPECT_EQ(Selected(f), "Teh");
  Dialog(f)->ClickButton(IDC_SPELL_IGNORE);  // the third kat goes by itself
  EXPECT_EQ(Selected(f), "mta");
  // Two words before this one have grown by now, so it lies 6 characters further on than at the
  // start. The caret must point at its present place.
  EXPECT_EQ(f.page().m_nCaret, static_cast<int>(f.Text().rfind("mta")));
  Dialog(f)->ClickButton(IDC_SPELL_IGNORE);  // wraps to the start
  EXPECT_EQ(Selected(f), "mta");
  EXPECT_EQ(f.page().m_nCaret, static_cast<int>(f.Text().find("mta")));
  Dialog(f)->ClickButton(IDC_SPELL_IGNORE);  // the first kat goes by itself, then the start is reached
  EXPECT_EQ(Dialog(f), nullptr);
  EXPECT_EQ(f.Text(), "<html><body>mta kitten kitten Teh kitten mta</body></html>");
  // The page is laid out as it now reads.
  const int last = TokenCountOf(f.page()) - 1;
  // Looks for a token that is exactly "kitten". A layout left over from before the replacement
  // would still have token ends for the three letters of "kat".
  bool laidOut = false;
  for (int k = 0; k <= last; ++k)
    laidOut |= f.Text().compare(static_cast<size_t>(f.page().m_TokenStart[k]), 6, "kitten") == 0 &&
               f.page().m_TokenEnd[k] - f.page().m_TokenStart[k] == 6;
  EXPECT_TRUE(laidOut);
  EXPECT_TRUE(r.Done());
}

TEST_F(SpellCheck, QuitTakesBackOnlyWhatTheLastWalkReplacedByItself) {
  LaidOut f("|<html><body>kat Teh kat mta</body></html>");
  f.p.view.OnSpellCheck();
  ASSERT_NE(Dialog(f), nullptr);
  // The replacement made by this click belongs to the user, so Quit keeps it.
  Dialog(f)->ClickButton(IDC_SPELL_REPLACE_ALL);  // kat; stops at Teh
  Dialog(f)->ClickButton(IDC_SPELL_IGNORE);       // the second kat goes by itself; stops at mta
  EXPECT_EQ(f.Text(), "<html><body>cat Teh cat mta</body></html>");
  Dialog(f)->ClickButton(plat::IDCANCEL);  // Quit
  EXPECT_EQ(Dialog(f), nullptr);
  // The first word stays "cat" and the second is "kat" again: Quit goes back to the state in which
  // the dialog last stopped.
  EXPECT_EQ(f.Text(), "<html><body>cat Teh kat mta</body></html>");

  // A walk that replaced nothing by itself: Quit changes nothing.
  f.p.view.OnSpellCheck();
  ASSERT_NE(Dialog(f), nullptr);
  Dialog(f)->ClickButton(IDC_SPELL_IGNORE);
  // Taken just before Quit, so the comparison shows what Quit itself does to the page.
  const std::string now = f.Text();
  Dialog(f)->ClickButton(plat::IDCANCEL);
  EXPECT_EQ(f.Text(), now);
}

TEST_F(SpellCheck, IgnoreAndNextTakeNoSnapshot) {
  LaidOut f("|<html><body>kat Teh mta</body></html>");
  // The page has to start without an undo step, or the check at the end would prove nothing.
  ASSERT_FALSE(CanUndo(f.p.doc));
  Responder r;
  r.MessageBox(plat::IDOK);
  f.p.view.OnSpellCheck();
  while (Dialog(f)) Dialog(f)->ClickButton(IDC_SPELL_IGNORE);
  EXPECT_FALSE(CanUndo(f.p.doc));
}

TEST_F(SpellCheck, ReplaceOfAWordNoLongerThereWalksOnFromTheCaret) {
  LaidOut f("|<html><body>kat mta</body></html>");
  f.p.view.OnSpellCheck();
  ASSERT_NE(Dialog(f), nullptr);
  ASSERT_EQ(Dialog(f)->m_strWord, "kat");
  // The page changes under the modeless dialog: the word is gone.
  const int at = static_cast<int>(f.Text().find("kat"));
  // The dialog is modeless, so the page can be edited while it waits. The edit leaves the dialog's
  // word and the remembered place out of date.
  ReplaceTextAt(f.Edit(), "kat", "dog", at);
  f.Relayout();
  // Both words have three letters, so at + 3 is the end of "dog", the point from which the walk
  // goes on.
  f.page().m_nCaret = at + 3;
  // The word is no longer at its place, so nothing may be replaced: "dog" has to survive and the
  // walk moves on to "mta".
  Dialog(f)->ClickButton(IDC_SPELL_REPLACE);
  EXPECT_EQ(f.Text(), "<html><body>dog mta</body></html>");
  ASSERT_NE(Dialog(f), nullptr);
  EXPECT_EQ(Dialog(f)->m_strWord, "mta");
  Dialog(f)->ClickButton(plat::IDOK);
}

TEST_F(SpellCheck, ASuggestionBecomesPageText) {
  LaidOut f("|<html><body>kat</body></html>");
  Responder r;
  r.MessageBox(plat::IDOK);
  f.p.view.OnSpellCheck();
  ASSERT_NE(Dialog(f), nullptr);
  // Typed text is content, not markup: é becomes a reference and <, > and & are escaped, so no tag
  // can arise from it. Quotes need no escape in text.
  Dialog(f)->UserType(IDC_SPELL_REPLACEMENT, "caf\xc3\xa9 \"x\" <b>&");
  Dialog(f)->ClickButton(IDC_SPELL_REPLACE);
  EXPECT_EQ(f.Text(), "<html><body>caf&eacute; \"x\" &lt;b&gt;&amp;</body></html>");
}

TEST_F(SpellCheck, ADictionaryThatCannotBeReadIsSaid) {
  pvtest::TempDir temp;
  // Names a file that is not in the fresh temporary directory, so loading is bound to fail.
  plat::UserSettings().WriteString("Settings", "spell_dictionary", (temp.path() / "none.dic").string());
  // Removes the word list that SetUp installed; with it in place the dictionary setting would not
  // be read.
  SetSpellEngineFactory({});
  LaidOut f("|<html><body>kat</body></html>");
  Responder r;
  // Two messages come up in turn, the error and then the usual closing one, and both appear inside
  // the single call below.
  r.MessageBox(plat::IDOK).MessageBox(plat::IDOK);
  f.p.view.OnSpellCheck();
  ASSERT_EQ(r.asked().size(), 2u);
  EXPECT_EQ(r.asked()[0].text, "Error openning spelling dictionary");
  EXPECT_EQ(r.asked()[1].text, "Done spell checking");
  EXPECT_EQ(Dialog(f), nullptr);
  // The settings are shared by the whole process, so the key has to go or later tests would look
  // for the missing file too.
  plat::UserSettings().DeleteKey("Settings", "spell_dictionary");
}

// The system's dictionary has no accented words: "café" is offered whole,
// with "cafe" among its suggestions, and "Zürich" with "Zurich".
TEST_F(SpellCheck, TheSystemDictionaryChecksAccentedWordsWhole) {
  SetSpellEngineFactory({});
  LaidOut f("|<html><body>We met at the caf&eacute; in Z&uuml;rich</body></html>");
  f.p.view.OnSpellCheck();
  CSpellCheckDlg* dlg = Dialog(f);
  ASSERT_NE(dlg, nullptr);
  EXPECT_EQ(dlg->m_strWord, "caf\xc3\xa9");
  // The first suggestion is put in the field, so the Replace below writes "cafe", plain letters
  // without a reference.
  EXPECT_EQ(dlg->m_strReplacement, "cafe");
  dlg->ClickButton(IDC_SPELL_REPLACE);
  // The same dialog goes on to the next word, so the pointer taken at the start stays usable until
  // the check ends.
  ASSERT_EQ(Dialog(f), dlg);
  EXPECT_EQ(dlg->m_strWord, "Z\xc3\xbcrich");
  // Searched for anywhere in the list, because the order of suggestions belongs to the dictionary
  // engine.
  EXPECT_NE(std::find(dlg->m_Suggestions.begin(), dlg->m_Suggestions.end(), "Zurich"), dlg->m_Suggestions.end());
  // Done ends the check at once and leaves the word being shown as it is, still written with
  // &uuml;.
  dlg->ClickButton(plat::IDOK);
  EXPECT_EQ(f.Text(), "<html><body>We met at the cafe in Z&uuml;rich</body></html>");
}

TEST_F(SpellCheck, TheSystemDictionaryAcceptsTheAndSuggestsReceive) {
  SetSpellEngineFactory({});
  LaidOut f("|<html><body>the recieve</body></html>");
  f.p.view.OnSpellCheck();
  CSpellCheckDlg* dlg = Dialog(f);
  ASSERT_NE(dlg, nullptr);
  // The first stop is already the second word, which shows that "the" was accepted.
  EXPECT_EQ(dlg->m_strWord, "recieve");
  EXPECT_NE(std::find(dlg->m_Suggestions.begin(), dlg->m_Suggestions.end(), "receive"), dlg->m_Suggestions.end());
  dlg->ClickButton(plat::IDOK);
}

}  // namespace
