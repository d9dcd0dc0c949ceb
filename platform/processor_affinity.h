#pragma once

namespace vor {
// If the process may run on any processor at all and processor 0 is among them, restrict the
// process to processor 0. Returns whether the restriction was applied.
bool ConfineToFirstProcessor();
}  // namespace vor
