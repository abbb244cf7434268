#pragma once
// Generated pages shaped as documentation generators write them: the whole
// text inside layout tables (a banner nested a few tables deep, a navigation
// column beside a long content cell), and in the content many small tables
// (member summaries, parameter lists) among headings, paragraphs and code.
// Each shape is what a real reference page holds, scaled to a size.

#include <string>

namespace reference_pages {

// A banner as generators nest it: a table in a cell of a table, four deep.
inline std::string Banner(int index) {
  const std::string n = std::to_string(index);
  return "<table width=\"100%\" border=0 cellpadding=0 cellspacing=0><tr><td bgcolor=\"#000080\">\r\n"
         "<table width=\"100%\" border=0 cellpadding=2 cellspacing=0><tr><td>\r\n"
         "<table border=0 cellpadding=1 cellspacing=0><tr><td><font color=white size=-1><b>Package</b></font></td>"
         "<td><table cellpadding=0 cellspacing=0><tr><td><font color=white size=-1><a href=\"tree" + n +
         ".htm\">Tree</a> | <a href=\"index" + n + ".htm\">Index</a> | <a href=\"help.htm\">Help</a></font>"
         "</td></tr></table></td></tr></table>\r\n</td><td align=right><font color=white><i>Reference " + n +
         "</i></font></td></tr></table>\r\n</td></tr></table>\r\n";
}

// A member summary: one small table of a few rows, type beside description.
inline std::string MemberSummary(int index) {
  const std::string n = std::to_string(index);
  std::string s =
      "<table border=1 width=\"100%\" cellpadding=3 cellspacing=0>\r\n<tr bgcolor=\"#CCCCFF\"><th align=left colspan=2>"
      "<font size=+1><b>Method Summary</b></font></th></tr>\r\n";
  for (int r = 0; r < 4; ++r) {
    const std::string m = n + "_" + std::to_string(r);
    s += "<tr bgcolor=white><td align=right valign=top width=\"1%\" nowrap><font size=-1><code>int</code></font></td>"
         "<td><code><b><a href=\"#m" + m + "\">method" + m + "</a></b>(int&nbsp;count, const&nbsp;char*&nbsp;name)</code>"
         "<br>&nbsp;&nbsp;&nbsp;&nbsp;Returns the number of entries &amp; the size of the block named by "
         "<i>name</i>, or -1 when the block is not there.</td></tr>\r\n";
  }
  return s + "</table>\r\n&nbsp;\r\n";
}

// A member's detail: heading, prose, a parameter table and a code sample.
inline std::string MemberDetail(int index) {
  const std::string n = std::to_string(index);
  return "<a name=\"m" + n + "\"></a><h3>method" + n + "</h3>\r\n<pre>public int <b>method" + n +
         "</b>(int count,\r\n               const char* name)</pre>\r\n<dl><dd>Reads the block at the given "
         "position of the store and returns its size. The block is looked up by <code>name</code> first; when "
         "several blocks share a name, the first one in the order of the store is taken, as earlier releases "
         "did. Callers that need every block walk the store with <a href=\"walk.htm\">Walk</a>.<p>\r\n"
         "<dl><dt><b>Parameters:</b><dd><table border=0 cellpadding=2 cellspacing=0><tr><td valign=top><code>"
         "count</code></td><td>- the number of entries to read, at most 4096.</td></tr><tr><td valign=top><code>"
         "name</code></td><td>- the block's name; case matters.</td></tr></table>\r\n<dt><b>Returns:</b><dd>the "
         "size in bytes.</dl></dd></dl>\r\n<hr>\r\n";
}

inline std::string Section(int index) {
  return "<h2>Class Block" + std::to_string(index) + "</h2>\r\n<p>A block of the store, with its own "
         "<a href=\"header.htm\">header</a> and a list of entries; <tt>Block</tt> objects are made by the store "
         "and live as long as it does. See also <a href=\"store.htm\">Store</a>.</p>\r\n" +
         MemberSummary(index) + MemberDetail(index * 2) + MemberDetail(index * 2 + 1);
}

// An index of every member in one long table, as generators write it with
// a space entity after each cell.
inline std::string MemberIndex(int members) {
  std::string s = "<table border=0 cellpadding=1 cellspacing=0>\r\n<tr><td colspan=2><h2>All Members</h2></td></tr>\r\n";
  for (int i = 0; i < members; ++i) {
    const std::string n = std::to_string(i);
    s += "<tr><td nowrap><code>int</code></td>&nbsp;<td><a href=\"#m" + n + "\">method" + n +
         "</a></td>&nbsp;</tr>\r\n";
  }
  return s + "</table>\r\n";
}

inline std::string NavigationColumn() {
  std::string s = "<td width=180 valign=top bgcolor=\"#EEEEFF\"><font size=-1><b>All Classes</b><br>\r\n";
  for (int i = 0; i < 40; ++i) s += "<a href=\"Block" + std::to_string(i) + ".htm\">Block" + std::to_string(i) + "</a><br>\r\n";
  return s + "</font></td>\r\n";
}

}  // namespace reference_pages

// A reference page of about `size` bytes: a banner, then one layout table of a
// navigation column beside a content cell that holds an index of the members
// and the sections, a banner again every few sections (as generators repeat
// their navigation bars).
inline std::string MakeFramedReferencePage(size_t size) {
  using namespace reference_pages;
  std::string page = "<html><head><title>Reference</title></head><body bgcolor=white>\r\n" + Banner(0) +
                     "<table width=\"100%\" border=0 cellpadding=4 cellspacing=0><tr>\r\n" + NavigationColumn() +
                     "<td valign=top>\r\n" + MemberIndex(static_cast<int>(size / 2048));
  for (int i = 0; page.size() < size; ++i) {
    if (i % 8 == 7) page += Banner(i);
    page += Section(i);
  }
  return page + "</td></tr></table>\r\n" + Banner(-1) + "</body></html>\r\n";
}

// A reference page of about `size` bytes whose whole text sits in the one
// cell of one layout table: one very long cell holding every section.
inline std::string MakeSingleCellReferencePage(size_t size) {
  using namespace reference_pages;
  std::string page =
      "<html><head><title>Reference</title></head><body>\r\n<table width=\"100%\" cellpadding=8><tr><td>\r\n" +
      Banner(0);
  for (int i = 0; page.size() < size; ++i) page += Section(i);
  return page + "</td></tr></table>\r\n<p>After the table</p>\r\n</body></html>\r\n";
}
