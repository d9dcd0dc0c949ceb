#include "log/log_files_before.h"

#include "platform/file_system.h"

namespace vor {

// Nothing is told: the operator is shown why the connection was not made.
void RestoreLogFiles(const LogFilesBefore& before) {
  for (const LogFileBefore* log : {&before.raw, &before.bin, &before.exc}) {
    if (log->opened) CutFileBack(log->path_utf8, log->size);
  }
}

}  // namespace vor
