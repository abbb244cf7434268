// Finding, spelling and checking a 1 MB page, each beside the program a user
// would reach for, run in the same process so the figures compare on one
// machine:
// - Replace All of a frequent word in the page view;
// - finding every occurrence of a word from the top, as Replace All collects
//   them (the matches one Find Next after another gives, each from the end
//   of the match before), in the page view (across tags, text only) and in
//   the source view (raw bytes), at 1 MB and 10 MB. Two peers search the same bytes in
//   the same process for every occurrence: memmem, which matches the exact
//   case only (the words are written in the case the page holds them), and
//   std::boyer_moore_horspool_searcher with a case-blind hash and compare,
//   as our find is case-blind. Each search runs on two pages of the same
//   kinds of content: the layout benches' page, one 430-byte chunk repeated,
//   and an irregular page whose words, tags and entities a seeded generator
//   draws chunk by chunk. On the periodic page the processor's branch
//   predictor learns within a few chunks which candidate bytes stand in tags
//   or entities, which flatters a find that branches on each candidate (the
//   byte-matching peers do not care); real pages are not periodic, so the
//   irregular page is the fair one;
// - the spell walk over a page of correct words with the system's en_US
//   dictionary, beside `hunspell -l` on the same file;
// - Next Error on a page with 200 distinct unknown tags (goal: 50 ms a call).
#include <benchmark/benchmark.h>

#include <QApplication>

#include <algorithm>
#include <map>
#include <random>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>
#include <string>

#include "page/commands/find_text.h"
#include "page/commands/spell_check_dialog.h"
#include "page/source/checker_html.h"
#include "page/source/source_find.h"
#include "page/engine/text_search.h"
#include "page/view/quorin_doc.h"
#include "page/view/quorin_view.h"
#include "page/view/tag_map_tables.h"
#include "page_samples.h"
#include "offscreen_main.h"

namespace {

namespace fs = std::filesystem;

constexpr size_t kPageSize = 1 << 20;
// The words searched for, as page text: two the page does not hold (one
// whose first letter it never holds either, one whose first letters stand in
// many words and tag names), a frequent word, a word only tag names hold, a
// word written with an entity ("Caf&eacute;": what the find makes of
// "Café") and a single frequent letter. Each is written in the case the page
// writes it, so that the exact-case baseline finds what the find finds.
// On the periodic page "Caf&eacute;" stays about a fifth above memmem: it
// stands there every 430 bytes, and each place is read as the page shows it
// (case-blind, its reference compared, tags and entities screened around
// it) where memmem only compares bytes; on the irregular page, the fair
// one, the find is below memmem.
constexpr const char* kWords[] = {"zebrafish", "tabulated", "the", "td", "Caf&eacute;", "e"};
const char* Word(const benchmark::State& state) { return kWords[state.range(1)]; }

// A file in the temporary folder for the outside programs, removed at exit.
struct BenchFile {
  fs::path path;
  BenchFile(const std::string& name, const std::string& bytes)
      : path(fs::temp_directory_path() / ("pv_bench_" + std::to_string(getpid()) + "_" + name)) {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  ~BenchFile() { fs::remove(path); }
};

void RunPeer(benchmark::State& state, const std::string& command) {
  for (auto _ : state)
    if (std::system(command.c_str()) == -1) state.SkipWithError("could not start the program");
}

// ---- Find

// A page of about `size` bytes with the periodic page's kinds of chunk
// (heading, paragraph, list, table), each chunk's words, the tags and
// entities around them and the table's shape drawn by a generator with a
// fixed seed, so every run searches the same bytes while no stretch repeats.
// Each searched word stands in it about as often as in the periodic page:
// "Caf&eacute;" once a chunk, "td" in every cell, "the" and 'e' in the drawn
// words, some of them inside tags; "zebrafish" and "tabulated" never.
std::string IrregularPage(size_t size) {
  std::mt19937 random(20261215);
  const auto below = [&random](unsigned n) { return static_cast<size_t>(random() % n); };
  const auto pick = [&below](const auto& list) { return std::string(list[below(std::size(list))]); };
  static constexpr const char* kDrawn[] = {
      "a",     "plain", "words", "that",   "wrap",  "across", "the",     "line",   "as",      "most", "of",
      "page",  "is",    "more",  "text",   "table", "with",   "break",   "in",     "it",      "the",  "among",
      "first", "item",  "code",  "bold",   "link",  "one",    "two",     "three",  "four",    "section",
      "and",   "heading", "follows", "italic", "to", "for",   "cell",   "cat",     "fish"};
  static constexpr const char* kInline[] = {"b", "i", "tt", "em", "u"};
  static constexpr const char* kEntities[] = {"&amp;", "cr&egrave;me", "&lt;tag&gt;", "na&iuml;ve", "&copy;"};
  const auto words = [&](size_t count) {
    std::string out;
    for (size_t i = 0; i < count; ++i) {
      if (i) out += ' ';
      const size_t kind = below(10);
      if (kind == 0) {
        const std::string tag = pick(kInline);
        out += "<" + tag + ">" + pick(kDrawn) + "</" + tag + ">";
      } else if (kind == 1) {
        out += "<a href=\"" + pick(kDrawn);
        out += std::to_string(below(100)) + ".htm\">";
        out += pick(kDrawn) + "</a>";
      } else if (kind == 2) {
        out += pick(kEntities);
      } else {
        out += pick(kDrawn);
      }
    }
    return out;
  };
  // One draw a statement: the order of draws, and so the page, is the same
  // whatever order a compiler evaluates the operands of `+` in.
  std::string page = "<html><head><title>Bench</title></head><body>\r\n";
  while (page.size() < size) {
    page += "<h2>" + words(1 + below(3)) + "</h2>\r\n<p>";
    page += words(4 + below(10));
    page += below(2) ? " <b>Caf&eacute;</b> " : " Caf&eacute; ";
    page += words(4 + below(10)) + ".</p>\r\n<ul>";
    for (size_t item = 0, items = 1 + below(3); item < items; ++item) page += "<li>" + words(1 + below(4));
    page += "</ul>\r\n<table border=1>";
    for (size_t row = 0, rows = 1 + below(3); row < rows; ++row) {
      page += "<tr>";
      for (size_t cell = 0, cells = 1 + below(3); cell < cells; ++cell) page += "<td>" + words(1 + below(2)) + "</td>";
      page += "</tr>";
    }
    page += "</table>\r\n<p>" + words(3 + below(10));
    page += below(2) ? "<br>" : " ";
    page += words(1 + below(4)) + ".</p>\r\n";
  }
  return page + "</body></html>\r\n";
}

const std::string& FindPage(size_t size = kPageSize, bool irregular = false) {
  static std::map<std::pair<size_t, bool>, std::string> pages;
  auto& page = pages[{size, irregular}];
  if (page.empty()) page = irregular ? IrregularPage(size) : MakePage(size);
  return page;
}

const std::string& FindPage(const benchmark::State& state) {
  return FindPage(static_cast<size_t>(state.range(0)), state.range(2) != 0);
}

void FindArguments(benchmark::internal::Benchmark* b) {
  b->ArgNames({"bytes", "word", "irregular"})
      ->ArgsProduct({{1 << 20, 10 << 20}, {0, 1, 2, 3, 4, 5}, {0, 1}})
      ->Unit(benchmark::kMillisecond);
}

// The bytes searched, and the occurrences found per pass.
void Count(benchmark::State& state, const std::string& page, int found) {
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(page.size()));
  state.counters["found"] = found;
}

void BM_FindEveryMatchPageView(benchmark::State& state) {
  FillTagMaps();
  const std::string& page = FindPage(state);
  const std::string_view word = Word(state);
  int found = 0;
  for (auto _ : state) {
    // Every match from the top as Replace All collects them: one run of the
    // finder's screen from match to match (it keeps each match; the peers
    // only count theirs).
    found = static_cast<int>(EveryPageMatch(word, page, 0, false).size());
    benchmark::DoNotOptimize(found);
  }
  Count(state, page, found);
  if (state.range(1) == 4 && state.range(2) == 0)
    state.SetLabel("a match every 430 bytes, each read as the page shows it; memmem compares bytes");
}
BENCHMARK(BM_FindEveryMatchPageView)->Apply(FindArguments);

void BM_FindEveryMatchSourceView(benchmark::State& state) {
  const std::string& page = FindPage(state);
  const std::string_view word = Word(state);
  int found = 0;
  for (auto _ : state) {
    // The source view's Replace All hits from the top (case-blind).
    found = static_cast<int>(ReplaceAllHits(page, word, 0).size());
    benchmark::DoNotOptimize(found);
  }
  Count(state, page, found);
}
BENCHMARK(BM_FindEveryMatchSourceView)->Apply(FindArguments);

// The baselines: the same bytes searched in-process for every occurrence,
// exactly (memmem) and regardless of case (the standard Boyer-Moore-Horspool
// searcher).
void BM_MemmemEveryMatch(benchmark::State& state) {
  const std::string& page = FindPage(state);
  const std::string_view word = Word(state);
  const char* const end = page.data() + page.size();
  int found = 0;
  for (auto _ : state) {
    found = 0;
    for (const char* at = page.data();; at += word.size(), ++found) {
      at = static_cast<const char*>(memmem(at, static_cast<size_t>(end - at), word.data(), word.size()));
      if (!at) break;
    }
    benchmark::DoNotOptimize(found);
  }
  Count(state, page, found);
}
BENCHMARK(BM_MemmemEveryMatch)->Apply(FindArguments);

unsigned char FoldCase(char c) { return static_cast<unsigned char>(std::tolower(static_cast<unsigned char>(c))); }

void BM_HorspoolCaseBlindEveryMatch(benchmark::State& state) {
  const std::string& page = FindPage(state);
  const std::string_view pattern(Word(state));
  const auto hash = [](char c) { return static_cast<size_t>(FoldCase(c)); };
  const auto equal = [](char a, char b) { return FoldCase(a) == FoldCase(b); };
  const std::boyer_moore_horspool_searcher searcher(pattern.begin(), pattern.end(), hash, equal);
  int found = 0;
  for (auto _ : state) {
    found = 0;
    for (auto at = page.begin(); (at = std::search(at, page.end(), searcher)) != page.end(); at += pattern.size())
      ++found;
    benchmark::DoNotOptimize(found);
  }
  Count(state, page, found);
}
BENCHMARK(BM_HorspoolCaseBlindEveryMatch)->Apply(FindArguments);

// Every "paragraph" of the page (one in each few hundred bytes) replaced at once.
void BM_ReplaceAllPageView1MB(benchmark::State& state) {
  FillTagMaps();
  const std::string& page = FindPage();
  int replaced = 0;
  for (auto _ : state) {
    state.PauseTiming();
    PageDocumentState doc;
    doc.SetText(page, static_cast<int>((page.size() / 1024 + 1) * 1024));
    PageRecord record;
    record.m_nCaret = 0;
    state.ResumeTiming();
    replaced = ReplaceAllMatches(PageEdit{doc, record, {}}, "paragraph", "passage", false);
  }
  state.counters["replaced"] = replaced;
}
BENCHMARK(BM_ReplaceAllPageView1MB)->Unit(benchmark::kMillisecond);

// ---- Spelling

// Paragraphs of common words the dictionary knows, with a few tags and entities.
std::string CorrectWordsPage(size_t size) {
  const std::string chunk =
      "<p>The quick brown fox jumps over the lazy dog while <b>seven</b> children watch from the garden. "
      "Every morning the baker opens his shop &amp; sells fresh bread, warm rolls and sweet cakes to the "
      "people of the town.</p>\r\n<p>Rivers carry water from the mountains to the sea, and <i>boats</i> "
      "travel along them with goods for distant markets.</p>\r\n";
  std::string page = "<html><head><title>Words</title></head><body>\r\n";
  while (page.size() < size) page += chunk;
  return page + "</body></html>\r\n";
}

const std::string& SpellPage() {
  static const std::string page = CorrectWordsPage(kPageSize);
  return page;
}

void BM_SpellWalkCorrectWords1MB(benchmark::State& state) {
  FillTagMaps();
  const std::string& page = SpellPage();
  CQuorinDoc doc;
  CQuorinView view;
  doc.AddView(&view);
  doc.SetText(page, static_cast<int>((page.size() / 1024 + 1) * 1024));
  view.SetClientSize(800, 600);
  view.OnUpdate(nullptr, {}, nullptr);  // the layout the walk reads
  bool done = true;
  for (auto _ : state) {
    view.m_Page.m_nCaret = 0;
    view.m_Page.m_nSelEnd = -1;
    view.m_Tools.m_nSpellStart = 0;
    view.m_Tools.m_bSpellWrapped = 0;
    done &= view.SpellCheckNextWord();  // every word accepted: runs to the end
    if (view.m_Tools.m_pSpellDlg) static_cast<CSpellCheckDlg*>(view.m_Tools.m_pSpellDlg)->Close();
  }
  if (!done) state.SkipWithError("the walk stopped at a word");
  state.counters["tokens"] = view.m_Page.m_nTokenCount;
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(page.size()));
  doc.RemoveView(&view);
}
BENCHMARK(BM_SpellWalkCorrectWords1MB)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_HunspellListCorrectWords1MB(benchmark::State& state) {
  const BenchFile file("spell.htm", SpellPage());
  RunPeer(state, "hunspell -H -l -d /usr/share/hunspell/en_US '" + file.path.string() + "' > /dev/null");
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(SpellPage().size()));
}
BENCHMARK(BM_HunspellListCorrectWords1MB)->Unit(benchmark::kMillisecond)->UseRealTime();

// ---- Next Error

// A clean 1 MB page with 200 distinct unknown tags spread through it.
std::string PageWithUnknownTags() {
  std::string page = MakePage(kPageSize);
  const size_t body = page.find("<body>") + 6, step = (page.size() - body) / 201;
  for (int i = 200; i >= 1; --i) {
    size_t at = page.find("<p>", body + step * static_cast<size_t>(i));
    if (at == std::string::npos) at = page.rfind("<p>");
    page.insert(at, "<xtag" + std::to_string(i) + ">");
  }
  return page;
}

void BM_NextErrorUnknownTags1MB(benchmark::State& state) {
  FillTagMaps();
  const std::string page = PageWithUnknownTags();
  CHtmlValidator checker;
  checker.m_Text = page;
  int calls = 0, reports = 0;
  double slowest = 0;
  // One call timed at a time: the goal is for each press of Next.
  auto timed = [&](auto call) {
    const auto t0 = std::chrono::steady_clock::now();
    const bool found = call();
    slowest = std::max(slowest, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    ++calls;
    return found;
  };
  for (auto _ : state) {
    int s = 0, code = 0, start = 0, end = -1;
    bool found = timed([&] { return checker.Validate(s, code, start, end); });
    while (found) {
      reports += code == kValidateUnknownTag;
      found = timed([&] { return checker.NextError(s, code, start, end); });
    }
  }
  const double iterations = static_cast<double>(state.iterations());
  state.counters["unknown_reported"] = reports / iterations;
  state.counters["calls"] = calls / iterations;
  state.counters["slowest_call_ms"] = slowest;
}
BENCHMARK(BM_NextErrorUnknownTags1MB)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  return RunOffscreenBenchmarks<QApplication>(argc, argv,
                                              {{"BM_FindEveryMatchPageView", "BM_MemmemEveryMatch"},
                                               {"BM_FindEveryMatchPageView", "BM_HorspoolCaseBlindEveryMatch"},
                                               {"BM_FindEveryMatchSourceView", "BM_MemmemEveryMatch"},
                                               {"BM_FindEveryMatchSourceView", "BM_HorspoolCaseBlindEveryMatch"},
                                               {"BM_SpellWalkCorrectWords1MB", "BM_HunspellListCorrectWords1MB"}});
}
