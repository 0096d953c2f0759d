/*
 * Reads and changes a class held as two flat strings of fixed-length records, counted from 1. The
 * readers return views, not copies, so a view should not be kept across a setter, which may
 * overwrite or reallocate the bytes.
 */
#include "gradebook/model/class_image.h"

#include "console/files.h"

namespace gb {

std::string_view ClassImage::name(int k) const {
  return std::string_view(names).substr(static_cast<size_t>(k - 1) * kNamesRecordLength,
                                        kNamesRecordLength);
}

std::string_view ClassImage::record(long record) const {
  return std::string_view(marks).substr(static_cast<size_t>(record - 1) * kMarksRecordLength,
                                        kMarksRecordLength);
}

std::string_view ClassImage::field(long record, int field) const {
  // Static, because the view returned must outlive the call.
  static const std::string kNever(kCellWidth, '\0');
  if (record > records()) return kNever;
  return field_in(this->record(record), field);
}

void ClassImage::set_name(int k, std::string_view text) {
  con::put_field(names, static_cast<size_t>(k - 1) * kNamesRecordLength, kNamesRecordLength, text);
}

void ClassImage::unset_name(int k) {
  names.replace(static_cast<size_t>(k - 1) * kNamesRecordLength, kNamesRecordLength,
                kNamesRecordLength, '\0');
}

void ClassImage::set_field(long record, int field, std::string_view text) {
  // With 2 records, a write to record 5 adds 3 to 5, whose other fields then read as blanks, no
  // longer as zero characters.
  if (record > records()) marks.resize(static_cast<size_t>(record) * kMarksRecordLength, ' ');
  con::put_field(marks, static_cast<size_t>(record - 1) * kMarksRecordLength + field_offset(field),
                 kCellWidth, text);
}

std::string_view without_padding(std::string_view bytes) {
  // The length is given because the literal alone would end at its zero character.
  const size_t last = bytes.find_last_not_of(std::string_view(" \0", 2));
  return bytes.substr(0, last == std::string_view::npos ? 0 : last + 1);
}

}  // namespace gb
