// Runs the player on hostile and damaged books, each in a process of its own, and reports
// the peak memory of each run and how long it took until the window was there; then times
// how long a player takes to end with a book of 20,000 sibling folders, beside rm -rf; and
// for a book of 20,000 entries followed by 2,900 copies of its end record, the time until
// its unpacking is refused and the time a player reading it takes to exit once asked to end.
//   hostile_books PLAYER WORKFOLDER
// Last line: books <n> peak <largest MB> slowest <seconds>s end-records refused <seconds>s
//   exit <seconds>s
#include "platform/resources/appended_package.h"
#include "player/unzip_package.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zip.h>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// An entry of `size` bytes of one repeated character, made as it is read.
struct Filler {
  std::uint64_t size;
  char byte;
  std::uint64_t done = 0;
};

zip_int64_t Fill(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command) {
  auto* filler = static_cast<Filler*>(state);
  switch (command) {
    case ZIP_SOURCE_OPEN:
      filler->done = 0;
      return 0;
    case ZIP_SOURCE_READ: {
      const zip_uint64_t n = std::min<zip_uint64_t>(length, filler->size - filler->done);
      std::memset(data, filler->byte, n);
      filler->done += n;
      return static_cast<zip_int64_t>(n);
    }
    case ZIP_SOURCE_CLOSE:
      return 0;
    case ZIP_SOURCE_STAT: {
      auto* stat = static_cast<zip_stat_t*>(data);
      zip_stat_init(stat);
      stat->size = filler->size;
      stat->valid |= ZIP_STAT_SIZE;
      return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR:
      return 2 * sizeof(int);
    case ZIP_SOURCE_FREE:
      delete filler;
      return 0;
    case ZIP_SOURCE_SUPPORTS:
      return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                            ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
    default:
      return -1;
  }
}

struct Entry {
  std::string name;
  std::uint64_t size;
  char byte;
};

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string MakeZip(const std::string& path, const std::vector<Entry>& entries) {
  int error = 0;
  zip_t* zip = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (!zip) throw std::runtime_error("cannot create " + path);
  for (const Entry& entry : entries) {
    if (entry.name.back() == '/') {
      if (zip_dir_add(zip, entry.name.c_str(), ZIP_FL_ENC_UTF_8) < 0)
        throw std::runtime_error("cannot add " + entry.name);
      continue;
    }
    zip_source_t* source = zip_source_function(zip, Fill, new Filler{entry.size, entry.byte});
    if (!source || zip_file_add(zip, entry.name.c_str(), source, ZIP_FL_ENC_UTF_8) < 0)
      throw std::runtime_error("cannot add " + entry.name);
  }
  if (zip_close(zip) != 0) throw std::runtime_error("cannot write " + path);
  return ReadAll(path);
}

struct Book {
  std::string name;
  std::string archive;
};

// 20,000 pages followed by 2,900 copies of the archive's end record.
std::string ManyEndRecords(const std::string& work) {
  std::vector<Entry> pages;
  for (int i = 0; i < 20000; ++i) pages.push_back({"files/normalpic/" + std::to_string(i) + ".jpg", 4, 'p'});
  std::string archive = MakeZip(work + "/end-records.zip", pages);
  const std::string end = archive.substr(archive.size() - 22);
  for (int i = 0; i < 2900; ++i) archive += end;
  return archive;
}

std::vector<Book> HostileBooks(const std::string& work) {
  std::vector<Book> books;
  const auto add = [&](const std::string& name, std::vector<Entry> entries) {
    books.push_back({name, MakeZip(work + "/" + name + ".zip", entries)});
  };
  add("bomb", {{"Presenter.js", 20, 'v'}, {"files/normalpic/1.jpg", std::uint64_t{3200} << 20, 0}});
  std::vector<Entry> many;
  for (int i = 0; i < 200000; ++i) many.push_back({"files/" + std::to_string(i), 0, 0});
  add("entries", many);
  add("config-bomb", {{"Presenter.js", 20, 'v'}, {"ExeConfig.xml", std::uint64_t{768} << 20, ' '}});
  add("config-1mb", {{"Presenter.js", 20, 'v'}, {"ExeConfig.xml", std::uint64_t{1} << 20, ' '}});
  std::string deep;
  while (deep.size() < 5000) deep += "deep/";
  add("deep", {{"Presenter.js", 20, 'v'}, {deep + "1.jpg", 10, 'x'}});
  // A damaged viewer: a byte of its compressed data (behind the 30-byte local header and
  // the name) changed, so it no longer inflates to what its checksum says.
  std::string damaged = MakeZip(work + "/damaged.zip", {{"Presenter.js", 4000, 'v'}});
  damaged[30 + 12 + 4] ^= 0x55;
  books.push_back({"damaged", damaged});
  books.push_back({"end-records", ManyEndRecords(work)});
  return books;
}

void WriteBook(const std::string& exe, const std::string& program, const std::string& archive) {
  {
    std::ofstream out(exe, std::ios::binary | std::ios::trunc);
    const auto trailer = EncodeTrailer(archive.size());
    out << program << archive << std::string(trailer.begin(), trailer.end());
  }
  fs::permissions(exe, fs::perms::owner_all);
}

pid_t StartPlayer(const std::string& exe, const std::string& work, const std::string& probe) {
  const pid_t child = ::fork();
  if (child == 0) {
    ::setenv("XDG_DATA_HOME", (work + "/data").c_str(), 1);
    ::setenv("LEAFCAST_REGISTRY_DIR", (work + "/registry").c_str(), 1);
    if (!probe.empty()) ::setenv("LEAFCAST_PLAYER_PROBE", probe.c_str(), 1);
    ::execl(exe.c_str(), exe.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  return child;
}

// The folders players left in the data folder.
std::vector<std::string> PlayerFolders(const std::string& work) {
  std::vector<std::string> folders;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(work + "/data/Corvale/Tessaly", ec))
    if (entry.path().filename().string().rfind("Preview-", 0) == 0) folders.push_back(entry.path());
  return folders;
}

double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

constexpr int kWideFolders = 20000;

std::string WideFolderName(int i) { return "wide/" + std::to_string(100000 + i) + "/"; }

// A book of 20,000 sibling folders: the player is asked to end once it has unpacked it,
// and the time until it has exited (its folders removed) is set beside rm -rf's time for
// the same tree.
void TimeTheEndOfAWideBook(const std::string& program, const std::string& work) {
  std::vector<Entry> entries;
  for (int i = 0; i < kWideFolders; ++i) entries.push_back({WideFolderName(i), 0, 0});
  entries.push_back({"Presenter.js", 20, 'v'});  // last: once it is there, all is unpacked
  const std::string exe = work + "/wide.exe";
  WriteBook(exe, program, MakeZip(work + "/wide.zip", entries));
  const pid_t child = StartPlayer(exe, work, "");
  std::string folder;
  const auto waitStart = std::chrono::steady_clock::now();
  while (folder.empty() && SecondsSince(waitStart) < 600) {
    for (const std::string& candidate : PlayerFolders(work))
      if (fs::exists(candidate + "/Presenter.js")) folder = candidate;
    ::usleep(10000);
  }
  const auto endStart = std::chrono::steady_clock::now();
  ::kill(child, SIGTERM);
  int status = 0;
  ::waitpid(child, &status, 0);
  const double playerSeconds = SecondsSince(endStart);
  const bool removed = !folder.empty() && !fs::exists(folder);

  const std::string tree = work + "/rm-tree";
  for (int i = 0; i < kWideFolders; ++i) fs::create_directories(tree + "/" + WideFolderName(i));
  fs::create_directories(tree);
  std::ofstream(tree + "/Presenter.js") << "vvvvvvvvvvvvvvvvvvvv";
  const auto rmStart = std::chrono::steady_clock::now();
  const pid_t rm = ::fork();
  if (rm == 0) {
    ::execlp("rm", "rm", "-rf", tree.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::waitpid(rm, nullptr, 0);
  const double rmSeconds = SecondsSince(rmStart);
  std::printf("wide book of %d folders: end to exit %.3fs, rm -rf %.3fs, %.1f x rm -rf (goal: within 10 x)%s\n",
              kWideFolders, playerSeconds, rmSeconds, rmSeconds > 0 ? playerSeconds / rmSeconds : 0.0,
              removed ? "" : ", its folder NOT removed");
}

struct EndRecordTimes {
  double refused = -1;
  double exit = -1;
};

// How long the unpacking takes to refuse the book (as the player does it, without the
// window), and how long a player takes to exit when asked to end as soon as it has made
// its folder, that is while it copies out and reads the book.
EndRecordTimes TimeTheManyEndRecords(const std::string& program, const std::string& work, const std::string& archive) {
  EndRecordTimes times;
  const std::string path = work + "/end-records.zip";
  { std::ofstream(path, std::ios::binary | std::ios::trunc) << archive; }
  const auto refuseStart = std::chrono::steady_clock::now();
  const player::TUnzipResult result = player::UnzipPackage(path, work + "/end-records-out");
  times.refused = SecondsSince(refuseStart);
  if (result.Error.empty()) std::fprintf(stderr, "the book of many end records was NOT refused\n");

  const std::string exe = work + "/end-records-signal.exe";
  WriteBook(exe, program, archive);
  const pid_t child = StartPlayer(exe, work, "");
  const auto waitStart = std::chrono::steady_clock::now();
  while (PlayerFolders(work).empty() && SecondsSince(waitStart) < 60) ::usleep(1000);
  const auto endStart = std::chrono::steady_clock::now();
  ::kill(child, SIGTERM);
  int status = 0;
  ::waitpid(child, &status, 0);
  times.exit = SecondsSince(endStart);
  std::fprintf(stderr, "end-records  refused after %.3fs; asked to end while reading it, exited after %.3fs (%s)\n",
               times.refused, times.exit, WIFEXITED(status) ? "exit" : "killed by a signal");
  return times;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: hostile_books PLAYER WORKFOLDER\n");
    return 2;
  }
  const std::string player = argv[1];
  const std::string work = argv[2];
  fs::create_directories(work + "/data");
  const std::string program = ReadAll(player);
  long peakMb = 0;
  double slowest = 0;
  const std::vector<Book> books = HostileBooks(work);
  for (const Book& book : books) {
    const std::string exe = work + "/" + book.name + ".exe";
    WriteBook(exe, program, book.archive);
    const std::string probe = work + "/" + book.name + ".probe";
    fs::remove(probe);
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = StartPlayer(exe, work, probe);
    // The window is there when the test hook writes its first report.
    double opened = -1;
    int status = 0;
    rusage usage{};
    for (;;) {
      if (opened < 0 && fs::exists(probe) && fs::file_size(probe) > 0)
        opened = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      const pid_t done = ::wait4(child, &status, WNOHANG, &usage);
      if (done == child) break;
      ::usleep(10000);
    }
    const long mb = usage.ru_maxrss / 1024;
    const std::string left = PlayerFolders(work).empty() ? "left nothing" : "left files";
    std::fprintf(stderr, "%-12s archive %8zu bytes  peak %5ld MB  window after %6.2fs  exit %d  %s\n",
                 book.name.c_str(), book.archive.size(), mb, opened, WIFEXITED(status) ? WEXITSTATUS(status) : -1,
                 left.c_str());
    peakMb = std::max(peakMb, mb);
    slowest = std::max(slowest, opened);
  }
  const EndRecordTimes endRecords = TimeTheManyEndRecords(program, work, books.back().archive);
  TimeTheEndOfAWideBook(program, work);
  std::printf("books %zu peak %ldMB slowest %.2fs end-records refused %.3fs exit %.3fs\n", books.size(), peakMb,
              slowest, endRecords.refused, endRecords.exit);
  return 0;
}
