// A page using every tag of the inline, font, block, list, structure and
// form handlers, painted into an image: it shows text, its title, the list
// bullets and numbers. Set PV_SCREENSHOT_DIR to keep the picture
// (page_handlers.png).
#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>

#include "handlers_test_support.h"
#include "page/view/handlers_common.h"
#include "platform/gdi/qt_dc.h"

namespace {

using hvtest::HandlerPage;
using hvtest::TokenOf;

const char kEveryTag[] =
    "<html><head><title>Every tag</title></head>"
    "<body bgcolor=white text=black link=blue vlink=purple alink=red>"
    "<h1>Heading one</h1><h2 align=center>Two</h2><h3>Three</h3><h4>Four</h4><h5>Five</h5><h6>Six</h6>"
    "<p>Plain <b>bold</b> <i>italic</i> <u>under</u> <s>s</s> <strike>strike</strike> <big>big</big> "
    "<small>small</small> H<sub>2</sub>O x<sup>2</sup> <tt>tt</tt> <code>code</code> <kbd>kbd</kbd> "
    "<samp>samp</samp> <var>var</var> <cite>cite</cite> <dfn>dfn</dfn> <em>em</em> <strong>strong</strong> "
    "<blink>blink</blink> <nobr>no break</nobr>"
    "<p align=right><basefont size=4><font face=Arial size=+1 color=green>Font</font> "
    "<a href=\"other.htm\">a link</a> <a name=mark>anchor</a></p>"
    "<center>centred</center><div align=center>division</div><blockquote>quoted</blockquote>"
    "<address>address</address><pre>pre  formatted</pre><hr><hr width=50% noshade size=4>"
    "<ul><li>bullet<ul><li>circle<ul><li>square</ul></ul></ul>"
    "<ol><li>first<li>second</ol><ol type=A><li>alpha</ol><ol type=i start=4><li>roman</ol>"
    "<dir><li>dir item</dir><menu><li>menu item</menu><dl><dt>term<dd>definition</dl>"
    "<map name=m><area shape=rect coords=0,0,5,5 href=x.htm></map>"
    "<listing>listing</listing><xmp><xmp text></xmp>"
    "<form><input value=text> <input type=password value=pw> <input type=checkbox checked> "
    "<input type=radio> <input type=submit> <input type=reset><br>"
    "<select><option>one<option>two</select> <textarea rows=2 cols=12>area</textarea></form>"
    "<plaintext>plain text</body></html>";

bool HasDarkInk(const QImage& img, int left, int top, int right, int bottom) {
  for (int y = std::max(0, top); y < std::min(img.height(), bottom); ++y)
    for (int x = std::max(0, left); x < std::min(img.width(), right); ++x)
      if (qGray(img.pixel(x, y)) < 96) return true;
  return false;
}

TEST(PageScreenshotTest, EveryTagIsRendered) {
  ASSERT_FALSE(handlers::GetPageArtwork().bullet[0].IsNull()) << "bullet artwork missing";
  const int width = 640, height = 1700;
  HandlerPage p(kEveryTag, 1, -1, -1, width, height);
  EXPECT_EQ(p.view.m_Layout.m_strTitle, "Every tag");
  QImage img(width, height, QImage::Format_RGB32);
  img.fill(Qt::magenta);
  {
    auto dc = plat::MakeImageDc(&img);
    p.view.PaintPage(*dc, {0, 0, width, height});
  }
  if (const char* dir = std::getenv("PV_SCREENSHOT_DIR")) img.save(QString::fromUtf8(dir) + "/page_handlers.png");

  // Not blank: the white body background, with plenty of text on it.
  EXPECT_EQ(img.pixel(width - 1, height - 1) & 0xFFFFFF, 0xFFFFFFu);
  int dark = 0;
  for (int y = 0; y < height; y += 2)
    for (int x = 0; x < width; x += 2) dark += qGray(img.pixel(x, y)) < 96 ? 1 : 0;
  EXPECT_GT(dark, 2000);

  // A bullet or number in the 20 pixels left of each item's text.
  const PageRecord& page = p.page();
  const std::string text = kEveryTag;
  for (const char* item : {"bullet", "circle", "square", "first", "second", "alpha", "roman", "dir"}) {
    const int t = TokenOf(page, text, item);
    ASSERT_GE(t, 0) << item;
    const int x = page.m_TokenX[t], top = page.m_TokenTop[t];
    EXPECT_TRUE(HasDarkInk(img, x - 20, top, x - 2, top + page.m_TokenBoxHeight[t])) << item;
  }
  // The form fields: the white box of the text field with its black outline.
  const int field = TokenOf(page, text, "<input value=text>");
  ASSERT_GE(field, 0);
  EXPECT_TRUE(HasDarkInk(img, page.m_TokenX[field], page.m_TokenTop[field], page.m_TokenX[field] + 2,
                         page.m_TokenTop[field] + 24));
}

}  // namespace
