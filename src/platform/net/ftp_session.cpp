/*
 * Runs FTP commands, listings and transfers over one libcurl handle. Connect has to succeed first;
 * until then the operations answer kFailed. An operation makes a Call on its stack, has Prepare
 * reset the handle and tie the callbacks to that Call, adds its own options and runs Perform. The
 * libcurl code and the flags the callbacks left in the Call then become an FtpResult. There is no
 * locking, so a session must not be used by two threads at once.
 */
#include "platform/net/ftp_session.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "platform/files/whole_file.h"
#include "platform/net/curl_global.h"

namespace plat {

namespace {

// A listing larger than this is cut: no real folder comes near it, and a
// server sending without end must not fill the memory.
constexpr size_t kMaxListingBytes = size_t(64) << 20;
constexpr size_t kMaxReplyBytes = 1 << 16;
// Large blocks keep the per-block costs (callbacks, system calls) small
// against the bytes moved.
constexpr long kTransferBufferBytes = 256 * 1024;

struct ListDeleter {
  void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};
using SList = std::unique_ptr<curl_slist, ListDeleter>;

bool IsUnreserved(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~';
}

// Slashes stay because they separate the folders of the path. Other bytes outside the unreserved
// set become %XX: a space (0x20) turns into "%20". The unsigned char keeps both kHex indexes
// between 0 and 15.
std::string PercentEncodePath(const std::string& path) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : path) {
    if (IsUnreserved(c) || c == '/') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

// What a call's callbacks share with it.
struct Call {
  std::string body;         // listing
  bool bodyTooLarge = false;
  int fd = -1;              // upload source or download target
  // Set as soon as libcurl asks for upload data, even if the read then fails. Upload hands it to
  // the caller as *started.
  bool readStarted = false;
  // The local file failed, whether while being written in a download or read in an upload.
  bool writeFailed = false;
  const FtpProgress* progress = nullptr;
  // Stands in for the total when libcurl reports none; 0 means unknown.
  int64_t knownTotal = 0;
  bool cancelled = false;
  std::string* replies = nullptr;
};

size_t OnListing(char* data, size_t, size_t size, void* user) {
  auto& call = *static_cast<Call*>(user);
  // Tested before appending, so body never grows past the limit. Returning 0 makes libcurl stop
  // with an error, and bodyTooLarge lets List tell this stop from a real failure.
  if (call.body.size() + size > kMaxListingBytes) {
    call.bodyTooLarge = true;
    return 0;
  }
  call.body.append(data, size);
  return size;
}

size_t OnDownloadData(char* data, size_t, size_t size, void* user) {
  auto& call = *static_cast<Call*>(user);
  size_t done = 0;
  // write may take fewer bytes than offered, so the loop goes on from where it stopped. libcurl
  // takes a return value other than size as a failure.
  while (done < size) {
    const ssize_t n = ::write(call.fd, data + done, size - done);
    if (n <= 0) {
      call.writeFailed = true;
      return 0;
    }
    done += static_cast<size_t>(n);
  }
  return size;
}

size_t OnUploadData(char* buffer, size_t, size_t size, void* user) {
  auto& call = *static_cast<Call*>(user);
  call.readStarted = true;
  const ssize_t n = ::read(call.fd, buffer, size);
  if (n < 0) {
    call.writeFailed = true;   // the local file failed while being read
    return CURL_READFUNC_ABORT;
  }
  // A count of 0, at the end of the file, tells libcurl that the upload data is complete.
  return static_cast<size_t>(n);
}

// What libcurl hands over for a call without a body (the SIZE answer of a
// file without a transfer) is not wanted.
size_t OnIgnoredData(char*, size_t, size_t size, void*) { return size; }

size_t OnReply(char* data, size_t, size_t size, void* user) {
  auto& call = *static_cast<Call*>(user);
  // A piece that would pass the limit is left out, yet size is still returned, because anything
  // else would make libcurl break off the call.
  if (call.replies && call.replies->size() + size <= kMaxReplyBytes) call.replies->append(data, size);
  return size;
}

int OnTransferProgress(void* user, curl_off_t dltotal, curl_off_t dlnow, curl_off_t ultotal, curl_off_t ulnow) {
  auto& call = *static_cast<Call*>(user);
  // Covers both a call without a progress pointer and a pointer to an empty function.
  if (!call.progress || !*call.progress) return 0;
  // The upload counters decide the direction; if both are 0, the download figures are reported.
  const bool up = ultotal > 0 || ulnow > 0;
  const int64_t done = up ? ulnow : dlnow;
  int64_t total = up ? ultotal : dltotal;
  if (total <= 0) total = call.knownTotal;
  // A false answer from the caller's function cancels: the nonzero return makes libcurl abort the
  // transfer.
  if (!(*call.progress)(done, total)) {
    call.cancelled = true;
    return 1;
  }
  return 0;
}

FtpResult ResultOf(CURLcode code, const Call& call) {
  if (code == CURLE_OK) return FtpResult::kOk;
  // Looked at before the other codes so that a stop the caller asked for is not reported as a
  // failure.
  if (call.cancelled || code == CURLE_ABORTED_BY_CALLBACK) return FtpResult::kCancelled;
  switch (code) {
    case CURLE_QUOTE_ERROR:
    case CURLE_REMOTE_ACCESS_DENIED:
    case CURLE_REMOTE_FILE_NOT_FOUND:
    case CURLE_UPLOAD_FAILED:
    case CURLE_FTP_COULDNT_RETR_FILE:
    case CURLE_REMOTE_DISK_FULL:
    case CURLE_FTP_COULDNT_USE_REST:
      // These codes mean that the server turned the request down, as opposed to a lost connection
      // or a timeout, which fall to kFailed.
      return FtpResult::kRefused;
    case CURLE_URL_MALFORMAT:
      return FtpResult::kBadName;
    default:
      return FtpResult::kFailed;
  }
}

}  // namespace

std::string FtpUrl(const std::string& host, int port, const std::string& path, bool folder) {
  if (!IsSafeFtpHost(host) || !IsSafeFtpText(path) || port <= 0 || port > 65535) return {};
  const bool literal6 = host.find(':') != std::string::npos;
  std::string url = "ftp://" + (literal6 ? "[" + host + "]" : host) + ":" + std::to_string(port) + "/";
  std::string rest = path;
  // An absolute path starts from the server's root, not from the login folder.
  if (!rest.empty() && rest[0] == '/') {
    url += "%2F";
    rest.erase(0, 1);
  }
  url += PercentEncodePath(rest);
  // The closing slash makes libcurl treat the URL as a folder and list it. An empty path already
  // ends in the slash after the port and gets no second one.
  if (folder && (url.back() != '/')) url += '/';
  return url;
}

// What lasts from one operation to the next. The login is kept because Prepare sets it again each
// time and Url builds from its host and port. connected turns true only at the end of a successful
// Connect.
struct FtpSession::Impl {
  FtpTimeouts timeouts;
  CURL* curl = nullptr;
  FtpLogin login;
  bool connected = false;
  bool mlsd = false;

  // A fresh set of options on the one handle: libcurl keeps the control
  // connection open between calls and logs in again when it was lost.
  void Prepare(Call& call) {
    // Clears the options of the previous operation, such as NOBODY, QUOTE or UPLOAD, which would
    // otherwise act on this one. The open connection survives the reset.
    curl_easy_reset(curl);
    curl_easy_setopt(curl, CURLOPT_USERNAME, login.user.c_str());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, login.password.c_str());
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, timeouts.connectMs);
    curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, timeouts.responseSeconds);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, timeouts.lowSpeedBytes);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, timeouts.lowSpeedSeconds);
    // Keeps libcurl from using signals for its timeouts, which would disturb a program with
    // several threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "ftp");
    // One CWD goes straight to the target folder instead of one for each part of the path.
    curl_easy_setopt(curl, CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_SINGLECWD));
    // Without a function of its own, libcurl would write received data to standard output. List
    // and Download replace it after Prepare.
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnIgnoredData);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, OnReply);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &call);
    // libcurl calls the progress function only when this is off.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnTransferProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &call);
  }

  CURLcode Perform(Call& call, const std::string& url, std::string* replies = nullptr) {
    std::string own;
    call.replies = replies ? replies : &own;
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    return curl_easy_perform(curl);
  }

  std::string Url(const std::string& path, bool folder) const { return FtpUrl(login.host, login.port, path, folder); }

  // One raw command, after the login, in no folder of libcurl's choosing.
  FtpResult Command(const std::string& verb, const std::string& argument) {
    if (!connected) return FtpResult::kFailed;
    // The argument goes into the command as it is, without percent encoding, so a line break in it
    // would start a second command.
    if (!IsSafeFtpText(argument) || argument.empty()) return FtpResult::kBadName;
    Call call;
    Prepare(call);
    // libcurl copies the string into the list, so the temporary may go. The list itself is not
    // copied and has to live until Perform returns.
    SList commands(curl_slist_append(nullptr, (verb + " " + argument).c_str()));
    curl_easy_setopt(curl, CURLOPT_QUOTE, commands.get());
    // With no body wanted, the call ends after the command instead of listing the login folder.
    curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    return ResultOf(Perform(call, Url("", true)), call);
  }
};

FtpSession::FtpSession(FtpTimeouts timeouts) : impl_(std::make_unique<Impl>()) {
  // Has to come before curl_easy_init, which relies on the global start.
  CurlGlobalInit();
  impl_->timeouts = timeouts;
  // May give null, which Connect checks before using the handle.
  impl_->curl = curl_easy_init();
}

FtpSession::~FtpSession() {
  if (impl_->curl) curl_easy_cleanup(impl_->curl);
}

bool FtpSession::IsConnected() const { return impl_->connected; }
bool FtpSession::UsesMlsd() const { return impl_->mlsd; }

void FtpSession::Disconnect() {
  impl_->connected = false;
  // A new handle drops the control connection of the old one.
  if (impl_->curl) curl_easy_cleanup(impl_->curl);
  impl_->curl = curl_easy_init();
}

// Starts from a new handle even when already connected, so a failed attempt leaves the session
// disconnected rather than on the old server.
FtpResult FtpSession::Connect(const FtpLogin& login, std::string* currentFolder) {
  Disconnect();
  if (!impl_->curl) return FtpResult::kFailed;
  // User and password become arguments of login commands, so they must be free of line breaks just
  // like paths.
  if (!IsSafeFtpHost(login.host) || !IsSafeFtpText(login.user) || !IsSafeFtpText(login.password))
    return FtpResult::kBadName;
  impl_->login = login;
  Call call;
  impl_->Prepare(call);
  SList commands(curl_slist_append(nullptr, "FEAT"));
  curl_easy_setopt(impl_->curl, CURLOPT_QUOTE, commands.get());
  curl_easy_setopt(impl_->curl, CURLOPT_NOBODY, 1L);
  std::string replies;
  const CURLcode code = impl_->Perform(call, impl_->Url("", true), &replies);
  if (code == CURLE_LOGIN_DENIED) return FtpResult::kLoginRefused;
  // A port outside 1 to 65535 shows up here: Url gives an empty string, libcurl rejects it as
  // malformed, and that becomes kBadName.
  if (code != CURLE_OK) return ResultOf(code, call) == FtpResult::kBadName ? FtpResult::kBadName : FtpResult::kFailed;
  // The features are in the answer to FEAT, the last one that began with 211.
  size_t feat = replies.rfind("\n211-");
  // The + 1 skips the line break, so the view begins at "211-". When no such answer came, the
  // empty view leaves mlsd false and List uses plain LIST.
  impl_->mlsd = FeaturesOfferMlsd(feat == std::string::npos ? std::string_view() : std::string_view(replies).substr(feat + 1));
  impl_->connected = true;
  const char* entry = nullptr;
  curl_easy_getinfo(impl_->curl, CURLINFO_FTP_ENTRY_PATH, &entry);
  // The path belongs to the handle, so it is copied. A missing or empty one, or one with control
  // characters, becomes "/".
  if (currentFolder) *currentFolder = entry && IsSafeFtpText(entry) && *entry ? entry : "/";
  return FtpResult::kOk;
}

FtpResult FtpSession::List(const std::string& folder, std::vector<FtpListEntry>* entries) {
  if (!impl_->connected) return FtpResult::kFailed;
  const std::string url = impl_->Url(folder, true);
  if (url.empty()) return FtpResult::kBadName;
  Call call;
  impl_->Prepare(call);
  // Replaces the LIST command that libcurl would send. The same flag picks the parser below, so
  // the two must stay in step.
  if (impl_->mlsd) curl_easy_setopt(impl_->curl, CURLOPT_CUSTOMREQUEST, "MLSD");
  curl_easy_setopt(impl_->curl, CURLOPT_WRITEFUNCTION, OnListing);
  curl_easy_setopt(impl_->curl, CURLOPT_WRITEDATA, &call);
  const CURLcode code = impl_->Perform(call, url);
  // A listing cut at the limit ends in a libcurl error but still counts as a success with what had
  // arrived.
  if (code != CURLE_OK && !call.bodyTooLarge) return ResultOf(code, call);
  // Replaces the caller's entries; on a failure they are left as they were.
  if (entries) *entries = ParseFtpListing(call.body, impl_->mlsd);
  return FtpResult::kOk;
}

// These paths are sent raw, so an absolute one keeps its leading '/' and needs no "%2F" as in
// FtpUrl.
FtpResult FtpSession::MakeFolder(const std::string& path) { return impl_->Command("MKD", path); }
FtpResult FtpSession::RemoveFolder(const std::string& path) { return impl_->Command("RMD", path); }
FtpResult FtpSession::DeleteFile(const std::string& path) { return impl_->Command("DELE", path); }

FtpResult FtpSession::Rename(const std::string& from, const std::string& to) {
  if (!impl_->connected) return FtpResult::kFailed;
  if (from.empty() || to.empty() || !IsSafeFtpText(from) || !IsSafeFtpText(to)) return FtpResult::kBadName;
  Call call;
  impl_->Prepare(call);
  // RNTO must directly follow RNFR on the same connection, so both go in one list. libcurl stops
  // at the first command refused, so RNTO is not sent after a failed RNFR.
  SList commands(curl_slist_append(nullptr, ("RNFR " + from).c_str()));
  // Appending to a list that is not empty keeps its head, so commands still owns the whole list.
  curl_slist_append(commands.get(), ("RNTO " + to).c_str());
  curl_easy_setopt(impl_->curl, CURLOPT_QUOTE, commands.get());
  curl_easy_setopt(impl_->curl, CURLOPT_NOBODY, 1L);
  return ResultOf(impl_->Perform(call, impl_->Url("", true)), call);
}

FtpResult FtpSession::FileSize(const std::string& path, int64_t* size) {
  if (size) *size = 0;
  if (!impl_->connected) return FtpResult::kFailed;
  const std::string url = impl_->Url(path, false);
  // An empty path or one ending in '/' names a folder, which libcurl would list rather than ask
  // the size of.
  if (url.empty() || path.empty() || path.back() == '/') return FtpResult::kBadName;
  Call call;
  impl_->Prepare(call);
  // For a file URL without a body, libcurl asks the server for the size and offers it as the
  // content length.
  curl_easy_setopt(impl_->curl, CURLOPT_NOBODY, 1L);
  const CURLcode code = impl_->Perform(call, url);
  if (code != CURLE_OK) return ResultOf(code, call);
  curl_off_t length = -1;
  curl_easy_getinfo(impl_->curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
  // libcurl reports -1 when the server gave no size. *size then stays 0 with kOk, so 0 can mean
  // empty or unknown.
  if (size && length > 0) *size = length;
  return FtpResult::kOk;
}

FtpResult FtpSession::Upload(const std::string& localPath, const std::string& remotePath, const FtpProgress& progress,
                             bool* started) {
  // Set before any return, so the caller can read it after every outcome.
  if (started) *started = false;
  if (!impl_->connected) return FtpResult::kFailed;
  const std::string url = impl_->Url(remotePath, false);
  if (url.empty() || remotePath.empty() || remotePath.back() == '/') return FtpResult::kBadName;
  const int fd = OpenRegularFile(localPath);
  if (fd < 0) return FtpResult::kLocalError;
  struct stat st {};
  ::fstat(fd, &st);
  Call call;
  call.fd = fd;
  call.progress = &progress;
  call.knownTotal = st.st_size;
  impl_->Prepare(call);
  curl_easy_setopt(impl_->curl, CURLOPT_UPLOAD, 1L);
  curl_easy_setopt(impl_->curl, CURLOPT_UPLOAD_BUFFERSIZE, kTransferBufferBytes);
  curl_easy_setopt(impl_->curl, CURLOPT_READFUNCTION, OnUploadData);
  curl_easy_setopt(impl_->curl, CURLOPT_READDATA, &call);
  // Announces the length, so libcurl can notice an upload that ends short and can give the
  // progress function a total.
  curl_easy_setopt(impl_->curl, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(st.st_size));
  const CURLcode code = impl_->Perform(call, url);
  ::close(fd);
  if (started) *started = call.readStarted;
  // Must come before ResultOf: the abort from OnUploadData reaches it as CURLE_ABORTED_BY_CALLBACK
  // and would be reported as kCancelled.
  if (call.writeFailed) return FtpResult::kLocalError;
  return ResultOf(code, call);
}

// The data goes to a temporary file that takes the target's name only after a complete transfer,
// so an existing file at localPath stays whole until then.
FtpResult FtpSession::Download(const std::string& remotePath, const std::string& localPath,
                               const FtpProgress& progress) {
  if (!impl_->connected) return FtpResult::kFailed;
  const std::string url = impl_->Url(remotePath, false);
  if (url.empty() || remotePath.empty() || remotePath.back() == '/') return FtpResult::kBadName;
  // The temporary file sits beside the target so that the rename stays on one file system.
  std::string temp = ParentFolder(localPath) + "/.pv-receive-XXXXXX";
  // mkstemp writes the final name into temp itself, which the rename and unlink below use. It
  // creates the file for the owner alone, hence the wider mode set next.
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) return FtpResult::kLocalError;
  ::fchmod(fd, 0644);
  Call call;
  call.fd = fd;
  call.progress = &progress;
  impl_->Prepare(call);
  curl_easy_setopt(impl_->curl, CURLOPT_BUFFERSIZE, kTransferBufferBytes);
  curl_easy_setopt(impl_->curl, CURLOPT_WRITEFUNCTION, OnDownloadData);
  curl_easy_setopt(impl_->curl, CURLOPT_WRITEDATA, &call);
  const CURLcode code = impl_->Perform(call, url);
  // A close can report a write error that came late, so its result counts as much as that of the
  // writes.
  const bool closed = ::close(fd) == 0;
  // A failed local write makes libcurl return a write error, which ResultOf would turn into
  // kFailed, so the flag is asked first.
  FtpResult result = call.writeFailed || !closed ? FtpResult::kLocalError : ResultOf(code, call);
  if (result == FtpResult::kOk && ::rename(temp.c_str(), localPath.c_str()) != 0) result = FtpResult::kLocalError;
  // Reached after a cancel, a failed transfer or a failed rename, so no partial file is left
  // beside the target.
  if (result != FtpResult::kOk) ::unlink(temp.c_str());
  return result;
}

}  // namespace plat
