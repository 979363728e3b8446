/*
 * Serves a ZIP archive to libzip from an open descriptor through a function source.
 * OpenArchiveFile allocates a FileState holding the descriptor, its size, a read position, the
 * goOn check and the last error, and hands it with Serve to zip_source_function_create before
 * opening the archive from that source. libzip then calls Serve for every command, and the state
 * lives until the FREE command deletes it.
 */
#include "player/archive_source.h"

#include "platform/resources/file_io.h"

#include <algorithm>
#include <cerrno>
#include <span>

namespace player {

namespace {

struct FileState {
  int Fd = -1;
  std::uint64_t Size = 0;
  std::uint64_t Position = 0;
  std::function<bool()> GoOn;
  zip_error_t Error{};
};

zip_int64_t Fail(FileState& state, int zipError, int systemError) {
  zip_error_set(&state.Error, zipError, systemError);
  return -1;
}

zip_int64_t Serve(void* userdata, void* data, zip_uint64_t length, zip_source_cmd_t command) {
  auto& state = *static_cast<FileState*>(userdata);
  switch (command) {
    case ZIP_SOURCE_OPEN:
      state.Position = 0;
      return 0;
    case ZIP_SOURCE_READ: {
      if (state.GoOn && !state.GoOn()) return Fail(state, ZIP_ER_CANCELLED, 0);
      // Clamps to what is left, also past the end after a seek: with a size of 100 and position 90
      // a request of 64 gives 10, and with position 120 it gives 0, which tells libzip the end is
      // reached.
      const std::uint64_t count = std::min<std::uint64_t>(length, state.Size - std::min(state.Size, state.Position));
      if (count == 0) return 0;
      if (const int error = ReadAt(state.Fd, state.Position,
                                   std::span(static_cast<std::uint8_t*>(data), static_cast<std::size_t>(count))))
        return Fail(state, ZIP_ER_READ, error);
      state.Position += count;
      return static_cast<zip_int64_t>(count);
    }
    case ZIP_SOURCE_CLOSE:
      return 0;
    case ZIP_SOURCE_STAT: {
      auto* stat = static_cast<zip_stat_t*>(data);
      zip_stat_init(stat);
      stat->size = state.Size;
      stat->valid |= ZIP_STAT_SIZE;
      return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_SEEK: {
      const zip_int64_t to = zip_source_seek_compute_offset(state.Position, state.Size, data, length, &state.Error);
      if (to < 0) return -1;
      state.Position = static_cast<std::uint64_t>(to);
      return 0;
    }
    case ZIP_SOURCE_TELL:
      return static_cast<zip_int64_t>(state.Position);
    case ZIP_SOURCE_ERROR:
      return zip_error_to_data(&state.Error, data, length);
    case ZIP_SOURCE_FREE:
      zip_error_fini(&state.Error);
      // The state was allocated with new in OpenArchiveFile; once the source exists, this is the
      // only place it is deleted.
      delete &state;
      return 0;
    case ZIP_SOURCE_SUPPORTS:
      return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                            ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, ZIP_SOURCE_SEEK, ZIP_SOURCE_TELL,
                                            ZIP_SOURCE_SUPPORTS, -1);
    default:
      return Fail(state, ZIP_ER_OPNOTSUPP, 0);
  }
}

}  // namespace

zip_t* OpenArchiveFile(int fd, std::function<bool()> goOn, int& error) {
  error = ZIP_ER_OK;
  auto* state = new FileState{fd, 0, 0, std::move(goOn)};
  zip_error_init(&state->Error);
  if (const int failure = FileSize(fd, state->Size)) {
    zip_error_fini(&state->Error);
    delete state;
    // errno carries the system error beside the library code, because this path fails before any
    // source could record it.
    errno = failure;
    error = ZIP_ER_READ;
    return nullptr;
  }
  zip_error_t why;
  zip_error_init(&why);
  zip_source_t* source = zip_source_function_create(Serve, state, &why);
  if (!source) {
    zip_error_fini(&state->Error);
    delete state;
    error = zip_error_code_zip(&why);
    zip_error_fini(&why);
    return nullptr;
  }
  // From here on the source owns the state.
  zip_t* zip = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &why);
  if (!zip) {
    error = zip_error_code_zip(&why);
    // After a failed open the source still belongs to the caller; freeing it sends FREE, which
    // deletes the state.
    zip_source_free(source);
  }
  zip_error_fini(&why);
  return zip;
}

}  // namespace player
