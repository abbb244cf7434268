// Platform-internal: the pieces printing and print preview share.
#pragma once

#include <memory>

namespace plat {

class PrintJob;
class View;
struct PrintInfo;

// Paints page info.curPage through the view's OnPrepareDC and OnPrint, band
// by band; false when the job failed. info.continuePrinting tells whether
// the view wants more pages.
bool PrintViewPage(View& view, PrintJob& job, PrintInfo& info);

// Sets info's page rectangle and resolution from the job.
void TakePageGeometry(const PrintJob& job, PrintInfo& info);

}  // namespace plat
