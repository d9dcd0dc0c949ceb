/*
 * Copies a record in runs between line feeds, putting the stored pair in place of each; StoredSize
 * finds the resulting length without building it, one extra byte per line feed.
 */
#include "log/stored_form.h"

#include <algorithm>
#include <cstring>

namespace vor {

void AppendStoredForm(std::string_view record, std::string& out) {
  while (!record.empty()) {
    const char* found = static_cast<const char*>(std::memchr(record.data(), '\n', record.size()));
    const std::size_t run = found ? static_cast<std::size_t>(found - record.data()) : record.size();
    out.append(record.data(), run);
    if (!found) break;
    out += kStoredLineFeed;
    // Drops the line feed too.
    record.remove_prefix(run + 1);
  }
}

std::size_t StoredSize(std::string_view record) {
  return record.size() + static_cast<std::size_t>(std::count(record.begin(), record.end(), '\n'));
}

}  // namespace vor
