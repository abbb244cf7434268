// The site tree view: labels made of names, titles and link texts as the
// display options say (for a web site whose names are whole URLs, and in
// place when an option changes), and items made as their branch opens.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/framework/cmd_ui.h"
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

// A chain of pages: each links to a missing page, back to the start page
// (a frameset), to the next page and, by a link text, names the next page;
// the first two pages also link to a page without links each. Every page in
// the chain has a title.
constexpr int kChain = 30;
std::string ChainPage(int i) { return "/site/p" + std::to_string(i) + ".htm"; }
void FillChain(CSiteMapDoc& doc) {
  doc.m_strStartPage = doc.m_strSelectedPage = ChainPage(0);
  for (int i = 0; i < kChain; ++i) {
    const size_t index = doc.RecordPage(ChainPage(i));
    std::vector<std::string> links = {"/site/gone.htm", ChainPage(0)};
    if (i == 0) links.push_back("/site/leaf.htm");
    if (i == 1) links.push_back("/site/side.htm");
    if (i + 1 < kChain) links.insert(links.end(), {ChainPage(i + 1), "#" + ChainPage(i + 1) + "#next"});
    for (const std::string& link : links) {
      doc.m_arrLinkLists[index]->links.push_back(link);
      doc.m_arrKindLists[index]->kinds.push_back(LINK_KIND_PLAIN);
    }
    doc.m_mapTitles[ChainPage(i)] = "Page " + std::to_string(i);
  }
  doc.RecordPage("/site/leaf.htm");
  doc.RecordPage("/site/side.htm");
  doc.m_mapPageFlags[ChainPage(0)] = PAGE_FLAG_FRAMESET;
  doc.m_mapPageFlags["/site/leaf.htm"] = PAGE_FLAG_FORM;
  doc.m_arrMissingFiles.push_back("/site/gone.htm");
}

// Every item made, in the order shown: indented by level, with its image
// and "+" when it promises children.
std::vector<std::string> Dump(const plat::TreeCtrl& tree) {
  std::vector<std::string> lines;
  std::function<void(plat::HTREEITEM, const std::string&)> walk = [&](plat::HTREEITEM item, const std::string& indent) {
    for (; item; item = tree.GetNextSiblingItem(item)) {
      int image = -1, selected = -1;
      tree.GetItemImage(item, image, selected);
      lines.push_back(indent + tree.GetItemText(item) + " [" + std::to_string(image) + "]" +
                      (tree.ItemHasChildren(item) ? " +" : ""));
      walk(tree.GetChildItem(item), indent + " ");
    }
  };
  walk(tree.GetRootItem(), "");
  return lines;
}

// The last page of a chain, shown at once, stands in the tree as opening
// every branch down to it by hand puts it: the same items, labels, images
// and order; and it is selected and made the site's selected page. A view
// that makes items in slices shows it with each branch above it made up to
// the item it opens under; a page among the items still waiting shows at
// once too, and once the slices have run the tree is the same.
TEST(SiteTreeViewItems, APageDeepInAChainShowsAsOpeningEachBranchShowsIt) {
  for (const bool sliced : {false, true}) {
    SCOPED_TRACE(sliced ? "in slices" : "at once");
    CSiteMapDoc doc;
    FillChain(doc);
    CSiteMapView shown, opened;
    shown.m_bSliceItemsWithoutWindow = sliced;
    doc.AddView(&shown);
    doc.AddView(&opened);
    doc.UpdateAllViews(nullptr);
    plat::TreeCtrl& byHand = opened.GetTreeCtrl();
    // Pages with links first, then a page without, then other pages, then
    // missing ones; the frameset, the form and the missing page by picture.
    EXPECT_EQ(Dump(byHand), (std::vector<std::string>{"/site/p0.htm, Page 0 [0] +", " p1.htm, Page 1 [0] +",
                                                      " leaf.htm [17]", " p0.htm, Page 0 [13]", " gone.htm [1]"}));
    plat::HTREEITEM at = byHand.GetRootItem();
    for (int i = 1; i < kChain; ++i) {
      at = byHand.GetChildItem(at);
      ASSERT_NE(at, nullptr) << i;
      byHand.Expand(at, plat::TVE_EXPAND);
    }
    ASSERT_TRUE(shown.ShowPageItem(ChainPage(kChain - 1)));
    EXPECT_EQ(doc.m_strSelectedPage, ChainPage(kChain - 1));
    const plat::TreeCtrl& tree = shown.GetTreeCtrl();
    EXPECT_EQ(tree.GetItemText(tree.GetSelectedItem()), "p29.htm, Page 29");
    for (plat::HTREEITEM p = tree.GetParentItem(tree.GetSelectedItem()); p; p = tree.GetParentItem(p))
      EXPECT_TRUE(tree.IsExpanded(p));
    if (sliced) {
      // Each branch between the start page's (made whole with the tree) and
      // the page ends with the next page of the chain.
      for (plat::HTREEITEM p = tree.GetParentItem(tree.GetSelectedItem()); p != tree.GetRootItem();
           p = tree.GetParentItem(p)) {
        ASSERT_NE(tree.GetChildItem(p), nullptr);
        EXPECT_EQ(tree.GetNextSiblingItem(tree.GetChildItem(p)), nullptr) << tree.GetItemText(p);
      }
      EXPECT_NE(Dump(tree), Dump(byHand));
      ASSERT_TRUE(shown.ShowPageItem("/site/side.htm"));
      EXPECT_EQ(tree.GetItemText(tree.GetSelectedItem()), "side.htm");
      EXPECT_EQ(tree.GetItemText(tree.GetParentItem(tree.GetSelectedItem())), "p1.htm, Page 1");
      ASSERT_TRUE(shown.ShowPageItem(ChainPage(kChain - 1)));
      int slices = 0;
      while (shown.MakeItemSlice()) ASSERT_LT(++slices, 100);
    }
    EXPECT_EQ(Dump(tree), Dump(byHand));
    EXPECT_FALSE(shown.MakeItemSlice());
    doc.RemoveView(&opened);
    doc.RemoveView(&shown);
  }
}

// A display option relabels the items where they stand: the tree keeps its
// items, the branches opened and the selection, the file list keeps its rows
// and the rows chosen, and every label is the one a fresh tree gives; turned
// back, the labels are the first ones again.
TEST(SiteTreeViewLabels, DisplayOptionsRelabelTheItemsWhereTheyStand) {
  CSiteMapDoc doc;
  FillChain(doc);
  CSiteMapView tree;
  CSiteListView list;
  CSiteDetailView detail;
  list.GetListCtrl().InsertColumn(0, "Filename");
  list.GetListCtrl().InsertColumn(1, "Title");
  doc.AddView(&tree);
  doc.AddView(&list);
  doc.AddView(&detail);
  doc.UpdateAllViews(nullptr);
  const std::string chosen = ChainPage(12);
  ASSERT_TRUE(tree.ShowPageItem(chosen));
  plat::TreeCtrl& t = tree.GetTreeCtrl();
  const plat::HTREEITEM selected = t.GetSelectedItem();
  const std::vector<std::string> first = Dump(t);
  std::vector<std::string> rows;
  for (int i = 0; i < list.GetListCtrl().GetItemCount(); ++i) rows.push_back(list.GetListCtrl().GetItemText(i, 0));
  ASSERT_EQ(rows.size(), 3u);   // the pages and the missing file the chosen page links to
  list.SelectRows({rows[1]});

  const struct {
    plat::View* view;
    unsigned command;
  } steps[] = {{&tree, 33190}, {&list, 33196}, {&detail, 33191}, {&tree, 33190}, {&tree, 33192}, {&list, 33196},
               {&detail, 33190}, {&tree, 33190}};
  for (const auto& step : steps) {
    SCOPED_TRACE(testing::Message() << "command " << step.command);
    ASSERT_TRUE(step.view->OnCmdMsg(step.command, plat::CmdPhase::Execute, nullptr));
    EXPECT_EQ(t.GetSelectedItem(), selected);
    for (plat::HTREEITEM p = t.GetParentItem(selected); p; p = t.GetParentItem(p)) EXPECT_TRUE(t.IsExpanded(p));
    EXPECT_EQ(list.SelectedRows(), std::vector<std::string>{rows[1]});
    EXPECT_EQ(list.GetListCtrl().GetItemCount(), 3);
    CSiteMapView fresh;
    doc.AddView(&fresh);
    fresh.OnUpdate(nullptr, {}, nullptr);
    EXPECT_EQ(Dump(t), Dump(fresh.GetTreeCtrl()));
    doc.RemoveView(&fresh);
    const plat::TreeCtrl& d = detail.GetTreeCtrl();
    EXPECT_EQ(d.GetItemText(d.GetRootItem()), SiteItemLabel(doc, chosen, "Page 12", "", false));
  }
  EXPECT_EQ(doc.m_bShowPageNames, 1);
  EXPECT_EQ(doc.m_bShowTitles, 1);
  EXPECT_EQ(doc.m_bShowLinkText, 0);
  EXPECT_EQ(Dump(t), first);
  doc.RemoveView(&detail);
  doc.RemoveView(&list);
  doc.RemoveView(&tree);
}

}  // namespace
