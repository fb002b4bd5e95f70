/*
 * Builds the stamp from one stat call, which follows symbolic links, so a link to a regular file
 * gets the stamp of its target.
 */
#include "save/SaveFileStamp.h"

#include <sys/stat.h>

std::optional<SaveFileStamp> SaveFileStamp::Of(const std::filesystem::path& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  return SaveFileStamp{static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino),
                       static_cast<int64_t>(st.st_size),
                       static_cast<int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec};
}
