// Crawling and copying generated loopback sites through the window's own
// path (a site tree view whose timer drives the crawl, its progress dialog
// and the tree built at the end), beside `wget` on the same server in the
// same run; and loading and saving a site tree file of 20,000 pages.
//
// The 5,000-page and 300-page sites have 20 links a page; the copy site has
// 500 pages with two of 200 pictures each. Both sides talk to the same
// server, which keeps connections open as a web server does. Counters:
// pages_per_s; cpu_ms, the side's own CPU time (this whole process for the
// window, the wget process for wget); server_cpu_ms, what the server spent
// answering it; and for the window runs the longest gap between two
// progress updates (max_progress_gap_ms). After the run each pairing is
// printed with both sides' CPU and wall time.
#include <benchmark/benchmark.h>

#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "offscreen_main.h"
#include "platform/framework/window_host.h"
#include "site/site_map_doc.h"
#include "site/site_tree.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
constexpr int kPages = 5000;
constexpr int kSmallPages = 300;
constexpr int kLinks = 20;
constexpr int kCopyPages = 500;
constexpr int kPictures = 200;

// A generated site below `root` and a loopback server for it, made once
// per run.
struct LoopbackSite {
  fs::path root;
  pid_t pid = -1;
  std::string url;
  explicit LoopbackSite(bool pictures, int plainPages = kPages) {
    std::string base = (fs::temp_directory_path() / "pvbench-site-XXXXXX").string();
    root = mkdtemp(base.data());
    fs::create_directory(root / "site");
    const int pages = pictures ? kCopyPages : plainPages;
    for (int i = 0; i < pages; ++i) {
      std::ofstream page(root / "site" / ("p" + std::to_string(i) + ".htm"));
      page << "<html><head><title>Page " << i << "</title></head><body>";
      const int links = pictures ? 5 : kLinks;
      for (int k = 0; k < links; ++k) page << "<a href=p" << (i * 7 + k * 13 + 1) % pages << ".htm>link</a> ";
      if (pictures)
        for (int k = 0; k < 2; ++k) page << "<img src=img/i" << (i * 3 + k * 101) % kPictures << ".gif>";
      page << "</body></html>";
    }
    if (pictures) {
      fs::create_directory(root / "site/img");
      for (int i = 0; i < kPictures; ++i) {
        std::ofstream gif(root / "site/img" / ("i" + std::to_string(i) + ".gif"), std::ios::binary);
        gif << "GIF89a" << std::string(4000, static_cast<char>(i));
      }
    }
    int out[2];
    if (pipe(out) != 0) return;
    pid = fork();
    if (pid == 0) {
      dup2(out[1], 1);
      const std::string script = std::string(PV_TEST_SERVERS) + "/http_server.py";
      const std::string rootArg = (root / "site").string();
      execlp("python3", "python3", script.c_str(), "--root", rootArg.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    close(out[1]);
    char line[32] = {};
    FILE* f = fdopen(out[0], "r");
    if (f && fgets(line, sizeof line, f)) url = "http://127.0.0.1:" + std::to_string(std::atoi(line));
  }
  ~LoopbackSite() {
    if (pid > 0) {
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
    }
    std::error_code ec;
    fs::remove_all(root, ec);
  }
};

LoopbackSite& PlainSite() {
  static LoopbackSite site(false);
  return site;
}
LoopbackSite& SmallSite() {
  static LoopbackSite site(false, kSmallPages);
  return site;
}
LoopbackSite& PictureSite() {
  static LoopbackSite site(true);
  return site;
}

// CPU milliseconds (user and system) the process `pid` has spent so far,
// all its threads together.
double ProcessCpuMs(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const size_t name = stat.rfind(')');  // the command name may hold spaces
  if (name == std::string::npos) return 0;
  std::istringstream fields(stat.substr(name + 2));
  std::string field;
  // utime and stime are the 14th and 15th fields; the state is the 3rd.
  for (int i = 3; i < 14 && fields >> field; ++i) {
  }
  double user = 0, system = 0;
  fields >> user >> system;
  return (user + system) * 1e3 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

double Ms(const timespec& t) { return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6; }
double Ms(const timeval& t) { return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3; }

double ThisProcessCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return Ms(t);
}

// What a side spent: its own CPU time, the server's CPU time in answering
// it, and the wall time.
struct Spent {
  double cpuMs = 0, serverCpuMs = 0, wallMs = 0;
  Spent& operator+=(const Spent& o) {
    cpuMs += o.cpuMs, serverCpuMs += o.serverCpuMs, wallMs += o.wallMs;
    return *this;
  }
};

// The mean of each benchmark's iterations by benchmark, for the pairings
// printed at the end, and as counters.
std::map<std::string, Spent>& SpentByBenchmark() {
  static std::map<std::string, Spent> spent;
  return spent;
}
void Record(benchmark::State& state, const char* benchmark, Spent total) {
  const double n = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
  const Spent mean{total.cpuMs / n, total.serverCpuMs / n, total.wallMs / n};
  SpentByBenchmark()[benchmark] = mean;
  state.counters["cpu_ms"] = mean.cpuMs;
  state.counters["server_cpu_ms"] = mean.serverCpuMs;
}

// What this process and the server of a site spend from the meter's making.
class Meter {
 public:
  explicit Meter(const LoopbackSite& site)
      : server_(site.pid), serverCpu_(ProcessCpuMs(server_)), cpu_(ThisProcessCpuMs()), wall_(Clock::now()) {}
  Spent Since() const {
    return {ThisProcessCpuMs() - cpu_, ProcessCpuMs(server_) - serverCpu_,
            std::chrono::duration<double, std::milli>(Clock::now() - wall_).count()};
  }

 private:
  pid_t server_;
  double serverCpu_, cpu_;
  Clock::time_point wall_;
};

// The tree view of the program, in a window of its own so its timer runs
// as in the program; it notes when the progress dialog is updated.
class TimedTreeView : public CSiteMapView {
 public:
  void ShowProgress(bool saving, const std::string& current, int pages, int images) override {
    const Clock::time_point now = Clock::now();
    if (last != Clock::time_point{}) longestGap = std::max(longestGap, now - last);
    last = now;
    CSiteMapView::ShowProgress(saving, current, pages, images);
  }
  Clock::time_point last{};
  Clock::duration longestGap{};
};

// A site document in the views of the site window (the tree, with the
// detail and list views beside it), each in a window of its own so that
// its timer runs as in the program; closed when it goes.
struct SiteWindow {
  CSiteMapDoc doc;
  TimedTreeView* tree = new TimedTreeView;
  plat::View* views[3] = {tree, new CSiteDetailView, new CSiteListView};
  SiteWindow() {
    for (plat::View* v : views) {
      new plat::WindowHost(v);  // the view deletes its window
      doc.AddView(v);
      v->OnInitialUpdate();
    }
  }
  ~SiteWindow() {
    for (plat::View* v : views) {
      doc.RemoveView(v);
      delete v;
    }
    // Windows closed during the run go now, as the program's event loop lets them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
};

// Crawls (or, with `copyFolder`, copies) from `start` as the window does;
// the number of pages recorded.
size_t CrawlInWindow(const std::string& start, const std::string& copyFolder, benchmark::State& state) {
  SiteWindow w;
  CSiteMapDoc& doc = w.doc;
  doc.m_strStartPage = start;
  if (copyFolder.empty()) doc.StartCrawl(static_cast<plat::View*>(w.tree), start);
  else doc.StartLocalCopy(static_cast<plat::View*>(w.tree), start, copyFolder, false);
  doc.WakeDriver();  // as the commands that start the work do
  while (doc.IsBusy()) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
  state.counters["max_progress_gap_ms"] =
      std::chrono::duration<double, std::milli>(w.tree->longestGap).count();
  if (!doc.m_arrMissingFiles.empty()) state.SkipWithError("pages went missing");
  return doc.m_mapPageLinks.size();
}

void Report(benchmark::State& state, size_t pages) {
  state.counters["pages_per_s"] = benchmark::Counter(static_cast<double>(pages), benchmark::Counter::kIsRate);
}

// The program's main window is up before any crawl begins: the first window
// of a process pays Qt's one-time set-up (fonts, style), which is no part of
// a crawl. A site window shown and closed once stands in for it.
void ShowAFirstWindow() {
  static const bool shown = [] {
    SiteWindow w;
    QApplication::processEvents();
    return true;
  }();
  (void)shown;
}

// Crawls `site` in the window over HTTP, or from its folder with `fromDisk`.
// The site is made and its server started before the clock runs.
void CrawlSite(benchmark::State& state, const char* name, LoopbackSite& (*site)(), bool fromDisk) {
  const std::string start = fromDisk ? (site().root / "site/p0.htm").string() : site().url + "/p0.htm";
  ShowAFirstWindow();
  size_t pages = 0;
  Spent spent;
  for (auto _ : state) {
    const Meter meter(site());
    pages += CrawlInWindow(start, "", state);
    spent += meter.Since();
  }
  Report(state, pages);
  Record(state, name, spent);
}

void BM_CrawlLoopbackSiteInWindow(benchmark::State& state) {
  CrawlSite(state, "BM_CrawlLoopbackSiteInWindow", PlainSite, false);
}
void BM_CrawlLocalFolderInWindow(benchmark::State& state) {
  CrawlSite(state, "BM_CrawlLocalFolderInWindow", PlainSite, true);
}
BENCHMARK(BM_CrawlLoopbackSiteInWindow)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_CrawlLocalFolderInWindow)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// The same three on a site of 300 pages, the size of a small web site,
// where starting the crawl and building the views at its end weigh more.
void BM_CrawlSmallLoopbackSiteInWindow(benchmark::State& state) {
  CrawlSite(state, "BM_CrawlSmallLoopbackSiteInWindow", SmallSite, false);
}
void BM_CrawlSmallLocalFolderInWindow(benchmark::State& state) {
  CrawlSite(state, "BM_CrawlSmallLocalFolderInWindow", SmallSite, true);
}
BENCHMARK(BM_CrawlSmallLoopbackSiteInWindow)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_CrawlSmallLocalFolderInWindow)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// `wget -r` of `site` with `option` (if any), the number of files it saved;
// adds to `spent` the wget process's CPU time as its own.
size_t Wget(const LoopbackSite& site, const char* option, benchmark::State& state, Spent& spent) {
  const fs::path out = site.root / "wget";
  fs::remove_all(out);
  const std::string folder = out.string(), start = site.url + "/p0.htm";
  std::vector<const char*> argv{"wget", "-q", "-r", "-l", "inf", "-np"};
  if (*option) argv.push_back(option);
  argv.insert(argv.end(), {"-P", folder.c_str(), start.c_str(), nullptr});
  const Meter meter(site);
  pid_t pid = -1;
  int status = -1;
  rusage usage{};
  if (posix_spawnp(&pid, "wget", nullptr, nullptr, const_cast<char* const*>(argv.data()), environ) != 0 ||
      wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    state.SkipWithError("wget failed");
  Spent s = meter.Since();
  s.cpuMs = Ms(usage.ru_utime) + Ms(usage.ru_stime);
  spent += s;
  size_t files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(out)) files += entry.is_regular_file();
  return files;
}

// `wget -r` of `site`, made and served before the clock runs.
void WgetSite(benchmark::State& state, const char* name, LoopbackSite& (*site)()) {
  site();
  size_t pages = 0;
  Spent spent;
  for (auto _ : state) pages += Wget(site(), "", state, spent);
  Report(state, pages);
  Record(state, name, spent);
}

void BM_WgetLoopbackSite(benchmark::State& state) { WgetSite(state, "BM_WgetLoopbackSite", PlainSite); }
BENCHMARK(BM_WgetLoopbackSite)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void BM_WgetSmallLoopbackSite(benchmark::State& state) {
  WgetSite(state, "BM_WgetSmallLoopbackSite", SmallSite);
}
BENCHMARK(BM_WgetSmallLoopbackSite)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void BM_LocalCopyOfLoopbackSiteInWindow(benchmark::State& state) {
  PictureSite();
  ShowAFirstWindow();
  size_t files = 0;
  Spent spent;
  for (auto _ : state) {
    const fs::path out = PictureSite().root / "copy";
    fs::remove_all(out);
    fs::create_directories(out);
    const Meter meter(PictureSite());
    CrawlInWindow(PictureSite().url + "/p0.htm", out.string(), state);
    spent += meter.Since();
    for (const auto& entry : fs::recursive_directory_iterator(out)) files += entry.is_regular_file();
  }
  state.counters["files_per_s"] = benchmark::Counter(static_cast<double>(files), benchmark::Counter::kIsRate);
  Record(state, "BM_LocalCopyOfLoopbackSiteInWindow", spent);
}
BENCHMARK(BM_LocalCopyOfLoopbackSiteInWindow)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void BM_WgetPageRequisitesOfLoopbackSite(benchmark::State& state) {
  PictureSite();
  size_t files = 0;
  Spent spent;
  for (auto _ : state) files += Wget(PictureSite(), "-p", state, spent);
  state.counters["files_per_s"] = benchmark::Counter(static_cast<double>(files), benchmark::Counter::kIsRate);
  Record(state, "BM_WgetPageRequisitesOfLoopbackSite", spent);
}
BENCHMARK(BM_WgetPageRequisitesOfLoopbackSite)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

SiteTree BigTree() {
  SiteTree t;
  t.m_strStartPage = "/site/p0.htm";
  for (int i = 0; i < 20000; ++i) {
    const std::string key = "/site/p" + std::to_string(i) + ".htm";
    const size_t index = t.RecordPage(key);
    for (int k = 0; k < kLinks; ++k) {
      t.m_arrLinkLists[index]->links.push_back("/site/p" + std::to_string((i * 7 + k * 13) % 20000) + ".htm");
      t.m_arrKindLists[index]->kinds.push_back(LINK_KIND_PLAIN);
    }
    t.m_mapPageFlags[key] = 0;
    t.m_mapTitles[key] = "Page " + std::to_string(i);
  }
  return t;
}

void BM_SaveAndLoadSiteFile20000(benchmark::State& state) {
  const SiteTree tree = BigTree();
  const std::string path = (fs::temp_directory_path() / ("pvbench-site-" + std::to_string(getpid()) + ".pvm")).string();
  for (auto _ : state) {
    SiteTree loaded;
    if (!SaveSiteTreeFile(path, tree) || !LoadSiteTreeFile(path, loaded)) state.SkipWithError("site file failed");
  }
  std::filesystem::remove(path);
}
BENCHMARK(BM_SaveAndLoadSiteFile20000)->Unit(benchmark::kMillisecond);

// Each pairing that ran, with both sides' CPU and wall time. The figures of
// the benchmarks' own CPU column leave out wget, which runs as a process of
// its own, so the ratios are printed here and not by the reporter.
void PrintPairings() {
  const struct {
    const char *what, *ours, *peer;
  } pairings[] = {
      {"crawl of 5000 pages", "BM_CrawlLoopbackSiteInWindow", "BM_WgetLoopbackSite"},
      {"crawl of 300 pages", "BM_CrawlSmallLoopbackSiteInWindow", "BM_WgetSmallLoopbackSite"},
      {"copy of 500 pages and their pictures", "BM_LocalCopyOfLoopbackSiteInWindow",
       "BM_WgetPageRequisitesOfLoopbackSite"},
  };
  const std::map<std::string, Spent>& spent = SpentByBenchmark();
  for (const auto& p : pairings) {
    const auto ours = spent.find(p.ours), peer = spent.find(p.peer);
    if (ours == spent.end() || peer == spent.end()) continue;
    const Spent &a = ours->second, &b = peer->second;
    std::printf("%s over HTTP: Parvelle cpu %.1f ms wall %.1f ms (server cpu %.1f ms), "
                "wget cpu %.1f ms wall %.1f ms (server cpu %.1f ms), ratio cpu %.3fx wall %.3fx\n",
                p.what, a.cpuMs, a.wallMs, a.serverCpuMs, b.cpuMs, b.wallMs, b.serverCpuMs,
                b.cpuMs > 0 ? a.cpuMs / b.cpuMs : 0.0, b.wallMs > 0 ? a.wallMs / b.wallMs : 0.0);
  }
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  const int status = RunOffscreenBenchmarks<QApplication>(argc, argv);
  PrintPairings();
  return status;
}
