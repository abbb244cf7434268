#pragma once
// What the page benchmarks work on: a generated page, and the text typed into it.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// A generated page of about `size` bytes that mixes what most pages hold:
// headings, paragraphs with inline styles, entities, a list and a table.
inline std::string MakePage(size_t size) {
  const std::string chunk =
      "<h2>Section heading</h2>\r\n<p>A paragraph with <b>bold</b>, <i>italic</i> and <a href=\"next.htm\">a "
      "link</a> among plain words that wrap across the line, as most of a page is. Caf&eacute; &amp; "
      "cr&egrave;me.</p>\r\n<ul><li>First item<li>Second item with <tt>code</tt></ul>\r\n"
      "<table border=1><tr><td>One</td><td>Two</td></tr><tr><td>Three</td><td>Four</td></tr></table>\r\n"
      "<p>More text follows the table, with a line<br>break in it.</p>\r\n";
  std::string page = "<html><head><title>Bench</title></head><body>\r\n";
  while (page.size() < size) page += chunk;
  return page + "</body></html>\r\n";
}

// What a typing benchmark types, a character an iteration: words and
// spaces, so that line breaks move as a user's typing moves them (not one
// word growing until it fills a line of its own).
constexpr std::string_view kTypedText = "some words and spaces typed in ";
inline char TypedAt(int64_t iteration) { return kTypedText[static_cast<size_t>(iteration) % kTypedText.size()]; }
