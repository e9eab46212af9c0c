/*
 * Gives comet data sets their record storage and name fields. CometArray owns a value-initialized
 * array of records and grows by allocating a larger array, copying the used records over and
 * moving the new array in. The name helpers read and write the fixed NUL-terminated character
 * fields and never go past a field's size.
 */
#include "CometRecords.h"

#include <algorithm>
#include <cstring>

namespace {

// Stops at the first NUL, or takes the whole field when none is found, so an unterminated field is
// never read past its end.
std::string FieldText(const char* field, std::size_t size) {
  const auto* end = static_cast<const char*>(std::memchr(field, 0, size));
  return std::string(field, end == nullptr ? size : static_cast<std::size_t>(end - field));
}

// Zeroes the field, then copies at most size - 1 bytes, so the last byte always stays NUL; a
// 40-character name in the 32-byte ImageName keeps its first 31.
void SetFieldText(char* field, std::size_t size, const std::string& text) {
  std::memset(field, 0, size);
  std::memcpy(field, text.data(), std::min(text.size(), size - 1));
}

}  // namespace

// An empty array is still an array (a data set with no comets has one).
CometArray::CometArray(std::size_t size)
    : records_(new CometRecord[std::max<std::size_t>(size, 1)]()), size_(size) {}

// Returns early only when the array exists and is big enough; a null array always allocates. With
// size_ 10, asking for 11 gives 15 records.
void CometArray::Grow(std::size_t size) {
  if (size <= size_ && records_ != nullptr) return;
  CometArray grown(std::max(size, size_ + size_ / 2));
  if (records_ != nullptr) std::copy_n(records_.get(), size_, grown.records_.get());
  *this = std::move(grown);
}

CometArray NewCometArray(std::size_t size) {
  return CometArray(size);
}

std::string WellNameOf(const WellHeader& well) {
  return FieldText(well.WellName, sizeof well.WellName);
}

std::string ImageNameOf(const CometRecord& comet) {
  return FieldText(comet.ImageName, sizeof comet.ImageName);
}

void SetWellName(WellHeader& well, const std::string& name) {
  SetFieldText(well.WellName, sizeof well.WellName, name);
}

void SetImageName(CometRecord& comet, const std::string& name) {
  SetFieldText(comet.ImageName, sizeof comet.ImageName, name);
}
