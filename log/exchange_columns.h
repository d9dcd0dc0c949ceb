#pragma once
// The exchange log's column names, the start of its header line: written by the program, read
// by the report, so that the two cannot drift apart.
namespace vor {
constexpr const char* kExchangeColumns =
    "record,list_index,sent_ns,first_byte_ns,last_byte_ns,answer_bytes";
}  // namespace vor
