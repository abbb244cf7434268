#include "handlers_test_support.h"

#include <sstream>

#include "page/view/tag_map_tables.h"
#include "page/engine/element_chain.h"
#include "page/view/tag_handler_support.h"
#include "platform/gdi/dc.h"

namespace hvtest {

namespace {

const std::string& Prepared(const std::string& text) {
  InstallAllTagMaps();
  return text;
}

}  // namespace

HandlerPage::HandlerPage(const std::string& text, int mode, int caret, int selEnd, int width, int height)
    : pvtest::ViewedPage(Prepared(text), width, height, mode) {
  // The fixture binds only its own tags: bind every handler again, then lay
  // out with the caret where the test wants it.
  InstallAllTagMaps();
  page().m_nCaret = caret;
  page().m_nSelEnd = selEnd;
  Relayout();
}

std::string ChainText(const PageRecord& page) {
  std::ostringstream out;
  for (int i = 0; i < page.m_nElementChainDepth; ++i) {
    const ElementChainEntry e = ElementChainAt(page, i);
    out << (i ? " " : "") << e.kind << "@" << e.offset;
  }
  return out.str();
}

void ExpectHandlerGolden(const std::string& name, const std::string& actual) {
  // The fixture's comparison, pointed at this folder's golden files.
  pvtest::ExpectGolden("../page_handlers/" + name, actual);
}

}  // namespace hvtest

namespace hvtest {

std::string FontBefore(const std::string& recording, const std::string& run) {
  std::istringstream in(recording);
  std::string line, font;
  const std::string target = "\"" + run + "\"";
  while (std::getline(in, line)) {
    if (line.rfind("SelectFont ", 0) == 0) font = line;
    if (line.rfind("TextOut ", 0) == 0 && line.size() >= target.size() &&
        line.compare(line.size() - target.size(), target.size(), target) == 0)
      return font;
  }
  return {};
}

int CountLines(const std::string& recording, const std::string& prefix) {
  std::istringstream in(recording);
  std::string line;
  int n = 0;
  while (std::getline(in, line)) n += line.rfind(prefix, 0) == 0 ? 1 : 0;
  return n;
}

}  // namespace hvtest
