// The labels of the site tree view: names, titles and link texts as the
// display options say, for a web site whose names are whole URLs.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "site/site_map_doc.h"

namespace {

// index.htm links to a.htm (recorded, titled, no links of its own) and to
// b.htm (not recorded); the other entries give link texts, one of them in
// other case and a second one for a.htm that comes too late to count.
void FillSite(CSiteMapDoc& doc) {
  const std::string site = "http://example.test/";
  doc.m_strStartPage = doc.m_strSelectedPage = site + "index.htm";
  const size_t index = doc.RecordPage(doc.m_strStartPage);
  for (const std::string& link : {site + "a.htm", "#" + site + "a.htm#About us", site + "b.htm",
                                  std::string("#HTTP://EXAMPLE.TEST/B.HTM#Bee"), "#" + site + "a.htm#Second",
                                  "#" + site + "c.htm#Sea"}) {
    doc.m_arrLinkLists[index]->links.push_back(link);
    doc.m_arrKindLists[index]->kinds.push_back(LINK_KIND_PLAIN);
  }
  doc.RecordPage(site + "a.htm");
  doc.m_mapTitles[doc.m_strStartPage] = "Home";
  doc.m_mapTitles[site + "a.htm"] = "A page";
}

// The labels of the root and of its children, in the order shown.
std::vector<std::string> Labels(CSiteMapView& view) {
  const plat::TreeCtrl& tree = view.GetTreeCtrl();
  std::vector<std::string> labels;
  plat::HTREEITEM root = tree.GetRootItem();
  if (!root) return labels;
  labels.push_back(tree.GetItemText(root));
  for (plat::HTREEITEM i = tree.GetChildItem(root); i; i = tree.GetNextSiblingItem(i))
    labels.push_back(tree.GetItemText(i));
  return labels;
}

TEST(SiteTreeViewLabels, NamesTitlesAndLinkTextsFollowTheDisplayOptions) {
  const struct {
    int names, titles, linkText;
    std::vector<std::string> labels;
  } cases[] = {
      {1, 1, 0,
       {"http://example.test/index.htm, Home", "http://example.test/a.htm, A page", "http://example.test/b.htm"}},
      {1, 1, 1,
       {"http://example.test/index.htm, Home", "http://example.test/a.htm, A page, About us",
        "http://example.test/b.htm, Bee"}},
      {1, 0, 1, {"http://example.test/index.htm", "http://example.test/a.htm, About us", "http://example.test/b.htm, Bee"}},
      {0, 1, 0, {"Home", "A page", "http://example.test/b.htm"}},
      {0, 1, 1, {"Home", "A page, About us", "http://example.test/b.htm, Bee"}},
      {0, 0, 1, {"Home", "About us", "Bee"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "names " << c.names << " titles " << c.titles << " link text " << c.linkText);
    CSiteMapDoc doc;
    FillSite(doc);
    doc.m_bShowPageNames = c.names;
    doc.m_bShowTitles = c.titles;
    doc.m_bShowLinkText = c.linkText;
    CSiteMapView view;
    doc.AddView(&view);
    view.OnUpdate(nullptr, {}, nullptr);
    EXPECT_EQ(Labels(view), c.labels);
    doc.RemoveView(&view);
  }
}

// index links to a and b; a to c and b; b to c and d; c back to index and
// a; d to nothing. Each page opens under the first link to it, level by
// level; its items are made when that item is opened.
TEST(SiteTreeViewItems, EachPageOpensOnceAndItsItemsAreMadeWhenOpened) {
  const std::string site = "http://example.test/";
  CSiteMapDoc doc;
  doc.m_strStartPage = doc.m_strSelectedPage = site + "index.htm";
  const std::vector<std::pair<std::string, std::vector<std::string>>> pages = {
      {"index", {"a", "b"}}, {"a", {"c", "b"}}, {"b", {"c", "d"}}, {"c", {"index", "a"}}, {"d", {}}};
  for (const auto& [page, links] : pages) {
    const size_t index = doc.RecordPage(site + page + ".htm");
    for (const std::string& link : links) {
      doc.m_arrLinkLists[index]->links.push_back(site + link + ".htm");
      doc.m_arrKindLists[index]->kinds.push_back(LINK_KIND_PLAIN);
    }
  }
  doc.m_bShowPageNames = 1;
  doc.m_bShowTitles = 0;
  CSiteMapView view;
  doc.AddView(&view);
  view.OnUpdate(nullptr, {}, nullptr);
  plat::TreeCtrl& tree = view.GetTreeCtrl();
  EXPECT_EQ(tree.GetCount(), 3);   // the start page and its two links
  const plat::HTREEITEM a = tree.GetChildItem(tree.GetRootItem());
  ASSERT_NE(a, nullptr);
  EXPECT_TRUE(tree.ItemHasChildren(a));
  EXPECT_EQ(tree.GetChildItem(a), nullptr);

  std::vector<std::string> lines;
  std::function<void(plat::HTREEITEM, const std::string&)> walk = [&](plat::HTREEITEM item, const std::string& indent) {
    tree.Expand(item, plat::TVE_EXPAND);
    for (plat::HTREEITEM c = tree.GetChildItem(item); c; c = tree.GetNextSiblingItem(c)) {
      const std::string label = tree.GetItemText(c);
      lines.push_back(indent + label.substr(site.size(), label.size() - site.size() - 4));
      walk(c, indent + " ");
    }
  };
  walk(tree.GetRootItem(), "");
  // Pages with links first, then a page without, then links to pages
  // opened elsewhere.
  EXPECT_EQ(lines, (std::vector<std::string>{"a", " c", "  index", "  a", " b", "b", " d", " c"}));

  // A page chosen elsewhere is shown under its own item, made on the way.
  doc.m_strSelectedPage = site + "c.htm";
  view.OnUpdate(nullptr, {}, nullptr);
  const plat::HTREEITEM selected = tree.GetSelectedItem();
  ASSERT_NE(selected, nullptr);
  EXPECT_EQ(tree.GetItemText(selected), site + "c.htm");
  EXPECT_EQ(tree.GetItemText(tree.GetParentItem(selected)), site + "a.htm");
  EXPECT_TRUE(view.ShowPageItem(site + "d.htm"));
  EXPECT_EQ(tree.GetItemText(tree.GetParentItem(tree.GetSelectedItem())), site + "b.htm");
  EXPECT_FALSE(view.ShowPageItem(site + "nowhere.htm"));
  doc.RemoveView(&view);
}

}  // namespace
