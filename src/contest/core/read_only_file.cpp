/*
 * Wraps the general file routines around a private block, so that screens can read the log's files
 * without getting at the block itself.
 */
#include "contest/core/read_only_file.h"

#include "contest/core/program.h"
#include "contest/core/wrappers.h"

namespace kelvor {

template <class R>
int16_t ReadOnlyFile<R>::Get(Program& p, int16_t operation, std::string& key, int16_t keyNumber,
                             int16_t flags) {
  // The range test relies on the get operations being numbered without gaps of another kind
  // between kGetEqual and kGetLast.
  if (operation < op::kGetEqual || operation > op::kGetLast) return status::kInvalidOperation;
  int16_t length = sizeof(R);
  // The mask lets only kReport through, so a caller cannot pass on any other flag.
  return RecordOp(p, block_, operation, length, key, keyNumber, flags & storeflag::kReport);
}

template <class R>
int16_t ReadOnlyFile<R>::AllKeys(Program& p, int16_t keyNumber, std::vector<std::string>& keys) {
  return p.files.records.AllKeys(block_.position, keyNumber, keys);
}

template <class R>
int16_t ReadOnlyFile<R>::Open(Program& p, const std::string& contestName,
                              const std::string& extension, const std::string& fileSpec,
                              int16_t flags) {
  return OpenFile(p, block_, contestName, extension, fileSpec, int16_t(sizeof(R)), flags);
}

template <class R>
int16_t ReadOnlyFile<R>::Close(Program& p) {
  return CloseFile(p.files.records, block_);
}

// The member bodies are in this source file, so a further record type needs its own line here or
// its users fail to link.
template class ReadOnlyFile<QsoRecord>;
template class ReadOnlyFile<ScoreRecord>;
template class ReadOnlyFile<WorkedGridRecord>;
template class ReadOnlyFile<DetailsRecord>;

}  // namespace kelvor
