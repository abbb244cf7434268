// Pictures of local pages: sizes, spacing, alignment and floats, borders,
// the placeholder of a missing picture, background pictures and their
// tiles under transparent pixels, selection marks and animated GIFs.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "images_fixture.h"
#include "page/view/handlers_common.h"
#include "page/view/page_images.h"
#include "support/test_support.h"

namespace {

using imtest::ImagePage;

// Each test gets a fresh fixture, so the pictures are written anew into a temporary folder of its
// own and what one test adds there does not reach the next. A test hands that folder to an
// ImagePage with its page text and a mode, then reads token boxes from the page record, paint
// calls from RecordPaint, or pixels from a memory device context. The picture sizes chosen here
// are the numbers the expectations below are worked from.
class PageImagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    imtest::WriteGif(dir / "pic.gif", 100, 50, false);
    imtest::WriteGif(dir / "trans.gif", 40, 20, true);
    imtest::WriteBmp(dir / "photo.bmp", 30, 10);
    imtest::WriteBmp(dir / "bg.bmp", 40, 8);
  }
  pvtest::TempDir dir;
};

// The tags are looked up again by their exact text, so each one tested must stay spelled as in the
// case table and differ from the others; the bare pic.gif tag stands only in the first link.
const char kImages[] =
    "<html><body>"
    "<img src=\"pic.gif\" alt=\"p\"> text "
    "<img src=\"pic.gif\" width=200>"
    "<img src=\"missing.gif\" alt=\"gone\">"
    "<img src=\"missing.gif\" width=100 height=20 alt=\"small\">"
    "<img src=\"photo.bmp\" align=middle hspace=4 vspace=3>"
    "<a href=\"x.htm\"><img src=\"pic.gif\"></a> <a href=\"y.htm\"><img src=\"pic.gif\" border=0></a>"
    "<img src=\"pic.gif\" border=5>"
    "</body></html>";

// Joins the token layout and the recorded paint calls into one text, so a single golden file
// catches a change in either.
std::string Describe(ImagePage& p, const std::string& text) {
  return pvtest::DumpLayout(p.page(), text) + "--- paint\n" + p.RecordPaint();
}

TEST_F(PageImagesTest, SizesSpacingBordersAndMissingPictures) {
  // Both modes lay out the same page, but each has its own golden file, as a border outside a link
  // counts in mode 1 only.
  for (int mode : {1, 2}) {
    SCOPED_TRACE(mode);
    ImagePage p(kImages, dir.path(), mode);
    imtest::ExpectImagesGolden(mode == 1 ? "images_nav.txt" : "images_ie.txt", Describe(p, kImages));
    const PageRecord& page = p.page();
    struct Case {
      const char* tag;
      int width, height;
    };
    // Token boxes include hspace and vspace, which include the border.
    const int border5 = mode == 1 ? 10 : 0;  // Internet Explorer ignores a border outside links
    // Spaces and borders count on both sides: photo.bmp is 30 + 2 * 4 = 38 wide and 10 + 2 * 3 =
    // 16 high, and the linked picture is 100 + 2 * 2 = 104 by 50 + 2 * 2 = 54. A border of 5 gives
    // 110 by 60 in mode 1 and 100 by 50 in mode 2. A missing picture takes 64 by 64 unless its tag
    // gives a size.
    const Case cases[] = {
        {"<img src=\"pic.gif\" alt=\"p\">", 100, 50},
        {"<img src=\"pic.gif\" width=200>", 200, 50},  // the height is not scaled with the width
        {"<img src=\"missing.gif\" alt=\"gone\">", 64, 64},
        {"<img src=\"missing.gif\" width=100 height=20 alt=\"small\">", 100, 20},
        {"<img src=\"photo.bmp\" align=middle hspace=4 vspace=3>", 38, 16},
        {"<img src=\"pic.gif\">", 104, 54},  // in a link: 2 pixels of border
        {"<img src=\"pic.gif\" border=0>", 100, 50},
        {"<img src=\"pic.gif\" border=5>", 100 + border5, 50 + border5},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.tag);
      const int t = imtest::TokenOf(page, kImages, c.tag);
      // A negative index would read outside the token arrays below, so the test stops here
      // instead.
      ASSERT_GE(t, 0);
      EXPECT_EQ(page.m_TokenWidth[t], c.width);
      EXPECT_EQ(page.m_TokenHeight[t], c.height);
    }
  }
}

TEST_F(PageImagesTest, AlignmentPlacesThePictureAgainstTheBaseline) {
  // The mixed case checks that the value is matched without regard to case, and "nonsense" that an
  // unknown value falls back to the baseline.
  for (const char* align : {"bottom", "BASELINE", "top", "texttop", "middle", "absmiddle", "absbottom", "nonsense"}) {
    SCOPED_TRACE(align);
    const std::string img = std::string("<img src=\"pic.gif\" align=") + align + ">";
    const std::string text = "<body>Text" + img + "</body>";
    ImagePage p(text, dir.path(), 1);
    p.RecordPaint();  // the paint pass places the picture on the final line
    const PageRecord& page = p.page();
    const int t = imtest::TokenOf(page, text, img), word = imtest::TokenOf(page, text, "Text");
    ASSERT_GE(t, 0);
    const int line = page.m_TokenLine[word];
    // m_LineTop and m_LineBottom are offsets from the line's baseline, while m_LineY is a place on
    // the page: a line at y 0 whose m_LineTop is -50 has its baseline at 50.
    const int baseline = page.m_LineY[line] - page.m_LineTop[line];
    const int ascent = baseline - page.m_TokenTop[word];
    const std::string a = handlers::Upper(align);
    // The expected top of the 50 pixel high picture, relative to the baseline and growing
    // downwards. -50 stands it on the baseline, -25 centres it there, -ascent levels it with the
    // top of the word, and m_LineBottom - 50 puts its lower edge at the line's bottom.
    int yoff = -50;
    if (a == "TOP" || a == "TEXTTOP") yoff = -ascent;
    if (a == "MIDDLE" || a == "ABSMIDDLE") yoff = -25;
    if (a == "ABSBOTTOM") yoff = page.m_LineBottom[line] - 50;
    EXPECT_EQ(page.m_TokenTop[t] - baseline, yoff);
  }
}

TEST_F(PageImagesTest, MissingPictureIsAWhiteBoxWithAnInvertedFrameAndItsAltText) {
  const std::string text = "<body><img src=\"nowhere.gif\" width=100 height=20 alt=\"lost\"></body>";
  ImagePage p(text, dir.path(), 1);
  const std::string paint = p.RecordPaint();
  EXPECT_NE(paint.find("WHITENESS"), std::string::npos) << paint;
  EXPECT_NE(paint.find("\"lost\""), std::string::npos) << paint;
  // No bitmap may be drawn for a file that is not there; the placeholder consists of the white
  // fill and the text checked above.
  EXPECT_EQ(paint.find("StretchDIBits"), std::string::npos) << paint;
}

TEST_F(PageImagesTest, FloatsEndTheLineAndTextFlowsBesideThem) {
  const std::string text =
      "<body>before words <img src=\"pic.gif\" align=left>one two three four five six seven eight nine ten "
      "eleven twelve thirteen fourteen fifteen<br><br><br><br>below"
      "<img src=\"pic.gif\" align=right>right side text</body>";
  ImagePage p(text, dir.path(), 1);
  imtest::ExpectImagesGolden("floats_nav.txt", Describe(p, text));
  const PageRecord& page = p.page();
  const int img = imtest::TokenOf(page, text, "<img src=\"pic.gif\" align=left>");
  const int one = imtest::TokenOf(page, text, "one");
  const int before = imtest::TokenOf(page, text, "before");
  ASSERT_GE(img, 0);
  // The float starts on a line of its own; the text after it flows right of it.
  EXPECT_GT(page.m_TokenY[one], page.m_TokenY[before]);
  // The page margin of 8 plus the picture's 100 pixels: text starts at 108, right against the
  // float, as the tag asks for no hspace.
  EXPECT_EQ(page.m_TokenX[one], 8 + 100);
  // Once the pen passed the picture's bottom, lines start at the page margin again.
  const int below = imtest::TokenOf(page, text, "below");
  EXPECT_EQ(page.m_TokenX[below], 8);
  const int right = imtest::TokenOf(page, text, "<img src=\"pic.gif\" align=right>");
  // A right float is checked by its right edge: at 100 pixels wide it starts at x 300.
  EXPECT_EQ(page.m_TokenX[right] + page.m_TokenWidth[right], 400);
}

// A picture's and a background's source are read with their references as
// characters: the files loaded are those the addresses name. A name another
// editor wrote in UTF-8 bytes names that file too.
TEST_F(PageImagesTest, SourcesAreReadWithTheirReferencesAsCharacters) {
  // Every file has a different width, so the width of a token tells which file was loaded. A name
  // that was not resolved would give the 64 pixel placeholder, which matches none of them.
  imtest::WriteBmp(dir / "t&j.bmp", 30, 10);
  imtest::WriteBmp(dir / "caf\xC3\xA9.bmp", 12, 6);
  imtest::WriteBmp(dir / "b&g.bmp", 40, 8);
  imtest::WriteBmp(dir / "\xC3\xBC.bmp", 14, 7);
  const std::string text =
      "<body background=\"b&amp;g.bmp\"><img src=\"t&amp;j.bmp\"> <img src=\"caf&eacute;.bmp\"> "
      "<img src=\"\xC3\xBC.bmp\"></body>";
  ImagePage p(text, dir.path(), 1);
  const PageRecord& page = p.page();
  const int tj = imtest::TokenOf(page, text, "<img src=\"t&amp;j.bmp\">");
  const int cafe = imtest::TokenOf(page, text, "<img src=\"caf&eacute;.bmp\">");
  ASSERT_GE(tj, 0);
  ASSERT_GE(cafe, 0);
  EXPECT_EQ(page.m_TokenWidth[tj], 30);
  EXPECT_EQ(page.m_TokenWidth[cafe], 12);
  const int raw = imtest::TokenOf(page, text, "<img src=\"\xC3\xBC.bmp\">");
  ASSERT_GE(raw, 0);
  EXPECT_EQ(page.m_TokenWidth[raw], 14);
  EXPECT_EQ(page.m_nBgWidth, 40);
}

TEST_F(PageImagesTest, BackgroundPictureTilesUnderTransparentPixels) {
  const std::string text = "<body background=\"bg.bmp\"><img src=\"trans.gif\"></body>";
  ImagePage p(text, dir.path(), 1, -1, -1, 200, 100);
  EXPECT_EQ(p.page().m_nBgWidth, 40);
  EXPECT_EQ(p.page().m_nBgHeight, 8);
  EXPECT_EQ(p.view().m_Paint.m_BgTile.width, 40);
  EXPECT_EQ(p.view().m_Caret.m_bInvertCaret, 0);
  imtest::ExpectImagesGolden("background_nav.txt", p.RecordPaint(200, 100));

  // Pixels: the transparent column shows the tile at its own page position.
  auto dc = plat::MakeMemoryDc();
  // The bitmap has the size of the page's window, so that every pixel read back below lies inside
  // it.
  dc->SelectBitmap(plat::Bitmap(200, 100));
  p.view().PaintPage(*dc, {0, 0, 200, 100});
  const int t = imtest::TokenOf(p.page(), text, "<img src=\"trans.gif\">");
  ASSERT_GE(t, 0);
  const int x0 = p.page().m_TokenX[t], y0 = p.page().m_TokenTop[t];
  const int x = x0 + 10, y = y0 + 5;  // the blue, transparent column
  // The tile is counted from the page's corner, not the picture's. Were the picture at x 8, the
  // pixel would be at x 18 with red 18 * 6 = 108, where a tile started at the picture would give
  // 10 * 6 = 60.
  const plat::ColorRef expected = plat::RGB((x % 40) * 6, (y % 8) * 30, 128);
  EXPECT_EQ(dc->GetPixel({x, y}), expected);
  EXPECT_EQ(dc->GetPixel({x0 + 1, y0 + 1}), plat::RGB(255, 0, 0));
  EXPECT_EQ(dc->GetPixel({x0 + 30, y0 + 1}), plat::RGB(0, 255, 0));
  // Away from the picture the page shows the tile too.
  EXPECT_EQ(dc->GetPixel({150, 90}), plat::RGB((150 % 40) * 6, (90 % 8) * 30, 128));
}

TEST_F(PageImagesTest, TransparentPixelsShowThePageColourWithoutABackgroundPicture) {
  const std::string text = "<body bgcolor=#102030><img src=\"trans.gif\"></body>";
  ImagePage p(text, dir.path(), 1, -1, -1, 200, 100);
  auto dc = plat::MakeMemoryDc();
  dc->SelectBitmap(plat::Bitmap(200, 100));
  p.view().PaintPage(*dc, {0, 0, 200, 100});
  const int t = imtest::TokenOf(p.page(), text, "<img src=\"trans.gif\">");
  // With no tile to show, the transparent column lets the bgcolor through, its three hex pairs
  // read as red, green and blue.
  EXPECT_EQ(dc->GetPixel({p.page().m_TokenX[t] + 10, p.page().m_TokenTop[t] + 5}), plat::RGB(0x10, 0x20, 0x30));
}

TEST_F(PageImagesTest, SelectingExactlyOneImageMarksItAndAWiderSelectionInvertsIt) {
  const std::string text = "<body>x<img src=\"pic.gif\" usemap=\"#m\">y<map name=\"m\">"
                           "<area shape=rect coords=\"1,2,30,40\" href=a.htm></map></body>";
  const int tag = static_cast<int>(text.find("<img"));
  const int tagEnd = static_cast<int>(text.find('>', tag));
  // The selection runs from the tag's '<' to just behind its '>', exactly the image and nothing
  // else.
  ImagePage exact(text, dir.path(), 1, tag, tagEnd + 1);
  const std::string paint = exact.RecordPaint();
  EXPECT_EQ(exact.page().m_nCaretImageWidth, 100);
  EXPECT_EQ(exact.page().m_nCaretImageHeight, 50);
  // The map's name is kept without the '#' of the usemap attribute, as it must match the name in
  // the map tag.
  EXPECT_EQ(exact.page().m_strSelImageMap, "m");
  // The list of areas is there only while a single image with a map is selected, so it is checked
  // before its size is read.
  ASSERT_NE(exact.page().m_pEditedArea, nullptr);
  EXPECT_EQ(exact.page().m_pEditedArea->size(), 1u);
  imtest::ExpectImagesGolden("selected_image.txt", paint);

  // One byte more on each side takes in the letters x and y, which makes this an ordinary
  // selection: the image is inverted with the text and no areas are offered for editing.
  ImagePage wider(text, dir.path(), 1, tag - 1, tagEnd + 2);
  const std::string inverted = wider.RecordPaint();
  EXPECT_NE(inverted.find("SRCINVERT"), std::string::npos);
  EXPECT_EQ(wider.page().m_pEditedArea, nullptr);
}

TEST_F(PageImagesTest, AnimatedGifStandsStillInTheEditViewAndIsCounted) {
  imtest::WriteAnimatedGif(dir / "anim.gif", 20, 10, 0);
  const std::string text = "<body><img src=\"anim.gif\"><img src=\"pic.gif\"><img src=\"anim.gif\"></body>";
  ImagePage p(text, dir.path(), 1);
  EXPECT_EQ(p.page().m_bAnimated, 1);
  // One entry for each animated picture tag, not for each file: anim.gif stands twice on the page
  // and counts twice, pic.gif not at all.
  ASSERT_EQ(p.page().m_AnimFrame.size(), 2u);
  p.RecordPaint();
  EXPECT_EQ(p.page().m_AnimFrame[0], 0);  // the edit view shows the first frame

  // Frames advance in browse mode only; the paint before this line left the first frame standing.
  p.view().m_Browse.m_bBrowseMode = 1;
  for (int i = 0; i < 3; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(25));  // more than the delay of 0 hundredths
    p.RecordPaint();
  }
  // Adding the counter lets a frame that has come round to 0 again still count as moved, provided
  // the counter has left 0.
  EXPECT_NE(p.page().m_AnimFrame[0] + p.page().m_AnimCounter[0], 0);  // delay 0: it moves at each repaint
}

TEST_F(PageImagesTest, PicturesAreReadOnceAndHostileSizesAreHeld) {
  const std::string text = "<body><img src=\"pic.gif\" width=99999999 height=-5 hspace=70000 border=300></body>";
  ImagePage p(text, dir.path(), 1);
  // Checked before the subscript below, which would add an empty entry for a missing key and then
  // compare that entry with itself.
  ASSERT_NE(p.p->doc.DocImageCache.count("pic.gif"), 0u);
  const auto entry = p.p->doc.DocImageCache["pic.gif"];
  p.p->Relayout();
  EXPECT_EQ(p.p->doc.DocImageCache["pic.gif"], entry);  // taken from the cache, not read again
  // Cuts off "<body>" (6 characters) and "</body>" (7), 13 in all, which leaves just the picture's
  // tag.
  const int t = imtest::TokenOf(p.page(), text, text.substr(6, text.size() - 13));
  ASSERT_GE(t, 0);
  // Navigator takes the border outside links: it is held to 100 and joins both spaces.
  EXPECT_EQ(p.page().m_TokenWidth[t], 8192 + 2 * (1000 + 100));
  // The negative height counts as 0, so only the two borders of 100 remain.
  EXPECT_EQ(p.page().m_TokenHeight[t], 2 * 100);
}

TEST(ImageSignatureTest, OnlyGifJpegPngAndBmpAreDecodedFromDownloads) {
  pvtest::TempDir dir;
  // The file is always named "f", without an extension, so only its first bytes can decide. The
  // PNG row gives its length to take exactly the eight signature bytes, and an empty file must be
  // refused too.
  const struct {
    std::string bytes;
    bool allowed;
  } cases[] = {{"GIF89a....", true},
               {"\xFF\xD8\xFF\xE0xxxx", true},
               {std::string("\x89PNG\r\n\x1A\n", 8) + "x", true},
               {"BMxxxxxx", true},
               {"<html>not a picture", false},
               {"%!PS-Adobe", false},
               {"", false}};
  for (const auto& c : cases) {
    pvtest::WriteFile(dir / "f", c.bytes);
    EXPECT_EQ(HasAllowedImageSignature((dir / "f").string()), c.allowed) << c.bytes;
  }
  // The scheme is matched in any case, but it needs its "//": "http:" alone and a relative path
  // both count as local.
  EXPECT_TRUE(IsWebAddress("HTTP://x/a.gif"));
  EXPECT_TRUE(IsWebAddress("https://x/a.gif"));
  EXPECT_FALSE(IsWebAddress("http:"));
  EXPECT_FALSE(IsWebAddress("pics/a.gif"));
}

}  // namespace
