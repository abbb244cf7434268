// The batch conversion file dialog's OK button says what it does.
#include <gtest/gtest.h>

#include "imagefiles/batch_convert.h"
#include "platform/ui/responder.h"

namespace {

TEST(BatchConvertDialog, OkButtonReadsConvert) {
  CBatchConvert dialog(true, {}, {}, plat::OFN_HIDEREADONLY, "All Files (*.*)|*.*||");
  dialog.SetTemplate(IDD_BATCH_CONVERT);
  std::string okText;
  plat::Responder r;
  r.FileOpen("/tmp/none.gif", [&](plat::FileDialog& d) { okText = d.GetOkButtonText(); });
  EXPECT_EQ(dialog.DoModal(), plat::IDOK);
  EXPECT_EQ(okText, "Convert");
}

}  // namespace
