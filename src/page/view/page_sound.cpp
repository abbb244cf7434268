// Background sounds of a browse view: the sounds of the page play one after
// the other, each as often as its loop count says, while the view has the
// focus; only WAV files are played, local ones or those fetched into the
// program's private temporary folder.
#include "page/view/page_sound.h"

#include <optional>

#include "page/engine/paths.h"
#include "page/view/page_images.h"
#include "page/view/quorin_view.h"
#include "platform/files/file_identity.h"
#include "platform/os/temp_file.h"
#include "platform/sound/sound_player.h"

namespace {

std::optional<unsigned> g_TestClock;

constexpr int kNoSoundDevice = -99;

}  // namespace

unsigned MarqueeClockMs() { return g_TestClock ? *g_TestClock : PageClockMs(); }

void SetMarqueeClockForTests(unsigned ms) { g_TestClock = ms; }
void ResetMarqueeClockForTests() { g_TestClock.reset(); }

std::string CQuorinView::BackgroundSoundFile(const std::string& src, bool& waiting) {
  waiting = false;
  if (m_Browse.m_bLocalPage) return MakeAbsolutePathForPage(src);
  const auto found = m_Download.DownloadedFileMap.find(src);
  // A fetched sound is played only from the private temporary folder.
  if (found != m_Download.DownloadedFileMap.end())
    return plat::IsPathInside(found->second, plat::PrivateTempFolder()) ? found->second : std::string();
  if (m_Browse.FailedUrlSet.count(src)) return {};
  waiting = true;
  if (m_Download.m_bDownloading) return {};
  // Fetched like a frame source: the completed file is kept under its address.
  const std::string file = plat::MakeTempFile("pvs");
  if (file.empty()) return waiting = false, std::string();
  m_Download.m_strDownloadKey = src;
  m_Download.m_strDownloadFile = file;
  StartFileDownload(ResolveUrl(src, m_Browse.m_strLocation), file);
  m_Download.m_bFrameSourceDownload = 1;
  return {};
}

void CQuorinView::TickBackgroundSound() {
  PageRecord& page = m_Page;
  if (page.m_nSoundDevice != kNoSoundDevice && !(m_Browse.m_pSoundPlayer && m_Browse.m_pSoundPlayer->IsPlaying())) {
    if (m_Browse.m_pSoundPlayer) m_Browse.m_pSoundPlayer->Stop();
    page.m_nSoundDevice = kNoSoundDevice;
  }
  if (page.m_nSoundDevice != kNoSoundDevice) return;
  const size_t count = std::min(page.m_SoundFiles.size(), page.m_SoundLoops.size());
  for (size_t i = 0; i < count; ++i) {
    int& loops = page.m_SoundLoops[i];
    if (loops == 0) continue;
    bool waiting = false;
    const std::string file = BackgroundSoundFile(page.m_SoundFiles[i], waiting);
    if (waiting) return;  // its download comes first; the count is not used up
    if (loops != kSoundLoopsInfinite) --loops;
    // A sound that cannot play (no WAV file, or no audio output that takes
    // it) is done with: an endless one is not tried again on every tick.
    if (file.empty() || !plat::IsWaveFile(file)) {
      loops = 0;
      continue;
    }
    if (!m_Browse.m_pSoundPlayer) m_Browse.m_pSoundPlayer = std::make_shared<plat::SoundPlayer>();
    // One play per tick walk; an endless sound loops inside the player.
    if (!m_Browse.m_pSoundPlayer->Play(file, loops == kSoundLoopsInfinite ? plat::SoundPlayer::kInfinite : 1) ||
        m_Browse.m_pSoundPlayer->Status() == "error") {
      m_Browse.m_pSoundPlayer->Stop();
      loops = 0;
      continue;
    }
    page.m_nSoundDevice = static_cast<int>(i);
    return;
  }
}

void StopBackgroundSound(BrowseState& browse, PageRecord& page) {
  if (browse.m_pSoundPlayer) browse.m_pSoundPlayer->Stop();
  page.m_nSoundDevice = kNoSoundDevice;
}

void CQuorinView::OnKillFocus() {
  plat::ScrollView::OnKillFocus();
  // A page is heard only while it is the page being looked at.
  StopBackgroundSound(m_Browse, m_Page);
}
