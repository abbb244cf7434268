#include "anim_test_util.h"

#include <sys/wait.h>
#include <unistd.h>

#include "imagefiles/gif_image.h"
#include "imagefiles/row_buffer.h"
#include "imagefiles/toolkit_image.h"

namespace animtest {

bool WriteSolidBmp(const std::string& path, int w, int h, Rgb color) {
  RowBuffer rows = AllocRowBuffer(w, h, 3);
  if (!rows) return false;
  FillRowBuffer(rows, w, h, color.r, color.g, color.b);
  const bool ok = WriteImageFile(path, rows, w, h, kFileTypeBmp, 24) != 0;
  FreeRowBuffer(rows, w, h);
  return ok;
}

bool WriteSolidGif(const std::string& path, int w, int h, Rgb color) {
  ZKTGif gif;
  if (!gif.Create(w, h, 8)) return false;
  gif.SetColorEntries(256);
  gif.GetColorTable()[1] = RgbQuad{color.b, color.g, color.r, 0};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) gif.ScanLine(y)[x] = 1;
  return gif.Save(path) != 0;
}

bool RunAndCapture(const std::vector<std::string>& argv, std::string* output) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return false;
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  const pid_t pid = fork();
  if (pid < 0) return false;
  if (pid == 0) {
    dup2(pipeFds[1], 1);
    close(pipeFds[0]);
    close(pipeFds[1]);
    execvp(args[0], args.data());
    _exit(127);
  }
  close(pipeFds[1]);
  char buffer[4096];
  ssize_t n;
  while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0) output->append(buffer, static_cast<size_t>(n));
  close(pipeFds[0]);
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace animtest
