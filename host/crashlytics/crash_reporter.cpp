// Our crash reporter, "libcrashlytics.so": keys, log lines and user fields go
// into fixed-size buffers; a fatal signal writes them with a backtrace to a
// report file using only async-signal-safe calls, then the signal is raised
// again with the default action.
//
// The handler runs on an alternate signal stack, so that a stack overflow is
// reported too: the initialising thread (the engine thread) gets one, and
// any other thread can get its own through zk_crash_reports_protect_thread.
// Reports go into the folder the host names with
// zk_crash_reports_set_folder (under its cache path); until it does, a crash
// writes nothing.
#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#define ZK_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

constexpr int kSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};
constexpr size_t kSignalCount = sizeof(kSignals) / sizeof(kSignals[0]);
constexpr size_t kKeyCount = 32, kKeySize = 64, kValueSize = 256;
constexpr size_t kLogCount = 32, kLogSize = 256;
constexpr size_t kUserSize = 128;
constexpr size_t kPathSize = 1024;
// Room for the handler and backtrace()'s unwinder, beside a guard page.
constexpr size_t kSignalStackSize = size_t{128} * 1024;

// Kept apart from the reporter record, which initialisation clears.
char g_report_dir[kPathSize];

struct Reporter {
  char keys[kKeyCount][kKeySize];
  char values[kKeyCount][kValueSize];
  size_t key_count;
  char logs[kLogCount][kLogSize];
  size_t log_next;  // ring: the oldest line is overwritten first
  size_t log_total;
  char user_identifier[kUserSize];
  char user_name[kUserSize];
  char user_email[kUserSize];
  struct sigaction previous[kSignalCount];
  bool installed;
};

Reporter g_reporter;
std::atomic<bool> g_in_handler{false};

void CopyText(char* out, size_t size, const char* text) {
  if (!text) text = "";
  size_t n = strnlen(text, size - 1);
  memcpy(out, text, n);
  out[n] = '\0';
}

// --- async-signal-safe output ---
void Put(int fd, const char* text) {
  size_t left = strlen(text);
  while (left > 0) {
    ssize_t n = write(fd, text, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    text += n;
    left -= static_cast<size_t>(n);
  }
}

void FormatUnsigned(char* out, unsigned long value) {
  char digits[24];
  size_t n = 0;
  do {
    digits[n++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  for (size_t i = 0; i < n; ++i) out[i] = digits[n - 1 - i];
  out[n] = '\0';
}

const char* SignalName(int sig) {
  switch (sig) {
    case SIGSEGV:
      return "SIGSEGV";
    case SIGABRT:
      return "SIGABRT";
    case SIGBUS:
      return "SIGBUS";
    case SIGFPE:
      return "SIGFPE";
    case SIGILL:
      return "SIGILL";
  }
  return "signal";
}

void WriteReport(int sig) {
  char path[kPathSize + 64];
  char number[24];
  if (g_report_dir[0] == '\0') return;  // no folder named by the host
  // g_report_dir always ends within kPathSize; the name adds less than 64.
  path[0] = '\0';
  strcat(path, g_report_dir);
  strcat(path, "/crash-");
  FormatUnsigned(number, static_cast<unsigned long>(getpid()));
  strcat(path, number);
  strcat(path, ".txt");
  int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return;

  FormatUnsigned(number, static_cast<unsigned long>(sig));
  Put(fd, "signal: ");
  Put(fd, SignalName(sig));
  Put(fd, " (");
  Put(fd, number);
  Put(fd, ")\nbacktrace:\n");
  void* frames[64];
  int depth = backtrace(frames, 64);
  backtrace_symbols_fd(frames, depth, fd);

  Put(fd, "keys:\n");
  for (size_t i = 0; i < g_reporter.key_count; ++i) {
    Put(fd, "  ");
    Put(fd, g_reporter.keys[i]);
    Put(fd, " = ");
    Put(fd, g_reporter.values[i]);
    Put(fd, "\n");
  }
  Put(fd, "log:\n");
  size_t lines = g_reporter.log_total < kLogCount ? g_reporter.log_total : kLogCount;
  size_t first = (g_reporter.log_next + kLogCount - lines) % kLogCount;
  for (size_t i = 0; i < lines; ++i) {
    Put(fd, "  ");
    Put(fd, g_reporter.logs[(first + i) % kLogCount]);
    Put(fd, "\n");
  }
  Put(fd, "user identifier: ");
  Put(fd, g_reporter.user_identifier);
  Put(fd, "\nuser name: ");
  Put(fd, g_reporter.user_name);
  Put(fd, "\nuser email: ");
  Put(fd, g_reporter.user_email);
  Put(fd, "\n");
  close(fd);
}

void OnFatalSignal(int sig) {
  if (!g_in_handler.exchange(true)) WriteReport(sig);
  signal(sig, SIG_DFL);
  raise(sig);
}

// mkdir -p for the report folder; done once at initialisation.
void MakeDirectories(const char* dir) {
  char partial[kPathSize];
  CopyText(partial, sizeof(partial), dir);
  for (char* p = partial + 1; *p; ++p) {
    if (*p != '/') continue;
    *p = '\0';
    mkdir(partial, 0700);
    *p = '/';
  }
  mkdir(partial, 0700);
}

// At most this many reports stay in the folder: naming it leaves room for
// the next one by removing the oldest, so that crashing starts cannot fill
// the cache.
constexpr size_t kMaxReports = 10;

bool IsReportName(const char* name) {
  const size_t n = strlen(name);
  return n > 10 && strncmp(name, "crash-", 6) == 0 && strcmp(name + n - 4, ".txt") == 0;
}

// Not in the handler: the folder is tidied when the host names it.
void RemoveOldReports(const char* dir) {
  namespace fs = std::filesystem;
  std::error_code ec;
  std::vector<std::pair<fs::file_time_type, fs::path>> reports;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code ignored;
    if (!IsReportName(it->path().filename().c_str()) || !it->is_regular_file(ignored)) continue;
    const fs::file_time_type time = it->last_write_time(ignored);
    if (!ignored) reports.emplace_back(time, it->path());
  }
  if (reports.size() < kMaxReports) return;
  std::sort(reports.begin(), reports.end());
  for (size_t i = 0; i + kMaxReports - 1 < reports.size(); ++i) {
    std::error_code ignored;
    fs::remove(reports[i].second, ignored);
  }
}

// An alternate stack for the calling thread, unless it has one. Never freed:
// the thread may still crash until it ends.
bool InstallSignalStack() {
  stack_t current{};
  if (sigaltstack(nullptr, &current) == 0 && !(current.ss_flags & SS_DISABLE)) return true;
  const long page = sysconf(_SC_PAGESIZE);
  const size_t guard = page > 0 ? static_cast<size_t>(page) : 4096;
  void* memory = mmap(nullptr, kSignalStackSize + guard, PROT_READ | PROT_WRITE,
                      MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (memory == MAP_FAILED) return false;
  mprotect(memory, guard, PROT_NONE);  // an overflow of this stack faults too
  stack_t stack{};
  stack.ss_sp = static_cast<char*>(memory) + guard;
  stack.ss_size = kSignalStackSize;
  return sigaltstack(&stack, nullptr) == 0;
}

}  // namespace

ZK_EXPORT void* external_api_initialize() {
  if (g_reporter.installed) return &g_reporter;
  memset(&g_reporter, 0, sizeof(g_reporter));
  InstallSignalStack();
  // The first backtrace() loads the unwinder; do it here, not in the handler.
  void* warm_up[2];
  backtrace(warm_up, 2);

  struct sigaction action {};
  action.sa_handler = &OnFatalSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_ONSTACK;
  for (size_t i = 0; i < kSignalCount; ++i) {
    sigaction(kSignals[i], &action, &g_reporter.previous[i]);
  }
  g_reporter.installed = true;
  // The folder appears once a crash can be reported into it.
  if (g_report_dir[0]) MakeDirectories(g_report_dir);
  return &g_reporter;
}

// The host's report folder, before or after initialising; created (private)
// once the handlers are in place.
ZK_EXPORT void zk_crash_reports_set_folder(const char* dir) {
  if (!dir || !*dir || strlen(dir) >= kPathSize) return;
  CopyText(g_report_dir, kPathSize, dir);
  if (g_reporter.installed) MakeDirectories(g_report_dir);
  RemoveOldReports(g_report_dir);
}

// Gives the calling thread an alternate signal stack, so that its stack
// overflow is reported as well. True when it has one.
ZK_EXPORT bool zk_crash_reports_protect_thread() {
  return InstallSignalStack();
}

ZK_EXPORT void external_api_set(void* handle, const char* key, const char* value) {
  if (handle != &g_reporter || !key) return;
  size_t slot = 0;
  while (slot < g_reporter.key_count && strncmp(g_reporter.keys[slot], key, kKeySize - 1) != 0) {
    ++slot;
  }
  if (slot == kKeyCount) return;  // full: new keys are dropped, known keys still update
  CopyText(g_reporter.keys[slot], kKeySize, key);
  CopyText(g_reporter.values[slot], kValueSize, value);
  if (slot == g_reporter.key_count) ++g_reporter.key_count;
}

ZK_EXPORT void external_api_log(void* handle, const char* message) {
  if (handle != &g_reporter) return;
  CopyText(g_reporter.logs[g_reporter.log_next], kLogSize, message);
  g_reporter.log_next = (g_reporter.log_next + 1) % kLogCount;
  ++g_reporter.log_total;
}

ZK_EXPORT void external_api_set_user_identifier(void* handle, const char* text) {
  if (handle == &g_reporter) CopyText(g_reporter.user_identifier, kUserSize, text);
}

ZK_EXPORT void external_api_set_user_name(void* handle, const char* text) {
  if (handle == &g_reporter) CopyText(g_reporter.user_name, kUserSize, text);
}

ZK_EXPORT void external_api_set_user_email(void* handle, const char* text) {
  if (handle == &g_reporter) CopyText(g_reporter.user_email, kUserSize, text);
}

ZK_EXPORT void external_api_dispose(void* handle) {
  if (handle != &g_reporter || !g_reporter.installed) return;
  for (size_t i = 0; i < kSignalCount; ++i)
    sigaction(kSignals[i], &g_reporter.previous[i], nullptr);
  g_reporter.installed = false;
}
