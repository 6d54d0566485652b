/*
 * Finds the next record that holds a text, reading blocks into a shared scratch buffer and folding
 * them to upper case before comparing. The search runs from the record after the current one to
 * the end, then wraps round to the start.
 */
#include "tesview/record_search.h"

#include <algorithm>

#include "common/text_fold.h"
#include "tesview/display_texts.h"

namespace tessel::tesview {
namespace {

// Records are read in blocks so a search over a long file makes few reads.
constexpr int64_t kBlockRecords = 64;

int64_t SearchRange(const ViewedFile& file, int64_t first, int64_t last,
                    std::string_view upperText, std::string& scratch) {
  for (int64_t block = first; block <= last; block += kBlockRecords) {
    // With records 1 to 100 the blocks are 1-64 and 65-100.
    int64_t blockLast = std::min(last, block + kBlockRecords - 1);
    int64_t got = ReadViewRecords(file, block, blockLast, scratch);
    FoldToUpper(scratch);
    std::string_view bytes(scratch);
    // Each record is searched on its own slice, so a match cannot straddle two records.
    for (int64_t i = 0; i < got; ++i)
      if (bytes.substr(size_t(i) * kRecordBytes, kRecordBytes).find(upperText) !=
          std::string_view::npos)
        return block + i;
    if (got < blockLast - block + 1) return 0;  // the file ends early
  }
  return 0;
}

}  // namespace

void FoldToUpper(std::string& text) { FoldInPlace(text); }

int64_t SearchRecords(const ViewedFile& file, int64_t current, std::string_view upperText,
                      std::string& scratch) {
  if (file.recordCount <= 0) return 0;
  if (int64_t found = SearchRange(file, current + 1, file.recordCount, upperText, scratch))
    return found;
  // From record 5 of 10, the first pass covers 6-10 and this one 1-5.
  return SearchRange(file, 1, std::min(current, file.recordCount), upperText, scratch);
}

}  // namespace tessel::tesview
