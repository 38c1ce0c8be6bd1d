#include "classic_extent.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace tolvane::import::detail {
namespace {

constexpr std::uint32_t TAG_DIMENSION = 0x0A;
constexpr std::uint32_t TAG_VARIABLE = 0x0B;
constexpr std::uint32_t TAG_ATTRIBUTE = 0x0C;
constexpr std::uint64_t STREAMING = 0xFFFFFFFFu;

// A big-endian reading of the header, failing softly at its end.
struct Cursor {
  std::string_view bytes;
  std::size_t at = 0;
  bool short_of_bytes = false;
  bool wide_counts = false;   // CDF-5: counts and sizes of 8 bytes
  bool wide_offsets = false;  // 64-bit offset and CDF-5: offsets of 8 bytes

  std::uint64_t number(int size) {
    if (bytes.size() - at < static_cast<std::size_t>(size)) {
      short_of_bytes = true;
      at = bytes.size();
      return 0;
    }
    std::uint64_t value = 0;
    for (int i = 0; i < size; ++i) value = value << 8 | static_cast<unsigned char>(bytes[at++]);
    return value;
  }
  std::uint64_t count() { return number(wide_counts ? 8 : 4); }
  void skip(std::uint64_t size) {
    const std::uint64_t padded = (size + 3) / 4 * 4;
    if (padded < size || bytes.size() - at < padded) {
      short_of_bytes = true;
      at = bytes.size();
      return;
    }
    at += static_cast<std::size_t>(padded);
  }
  void skip_name() { skip(count()); }
};

// Bytes a value of each external type takes; 0 for no such type.
std::uint64_t type_size(std::uint64_t type) {
  switch (type) {
    case 1:
    case 2:
    case 7:
      return 1;  // byte, char, unsigned byte
    case 3:
    case 8:
      return 2;  // short, unsigned short
    case 4:
    case 5:
    case 9:
      return 4;  // int, float, unsigned int
    case 6:
    case 10:
    case 11:
      return 8;  // double, 64-bit integers
    default:
      return 0;
  }
}

// A list's tag and its length; an absent list is two zeros.
bool list_head(Cursor& c, std::uint32_t tag, std::uint64_t& length) {
  const std::uint64_t found = c.number(4);
  length = c.count();
  return found == tag || (found == 0 && length == 0);
}

bool skip_attributes(Cursor& c) {
  std::uint64_t count = 0;
  if (!list_head(c, TAG_ATTRIBUTE, count)) return false;
  for (std::uint64_t i = 0; i < count && !c.short_of_bytes; ++i) {
    c.skip_name();
    const std::uint64_t size = type_size(c.number(4));
    const std::uint64_t values = c.count();
    if (size == 0 || values > UINT64_MAX / size) return false;
    c.skip(values * size);
  }
  return true;
}

struct Variable {
  bool record = false;
  std::uint64_t bytes = 0;  // of its values (a record's worth for a record variable)
  std::uint64_t padded = 0;
  std::uint64_t begin = 0;
};

}  // namespace

ExtentStatus classic_data_end(std::string_view header, std::uint64_t& end) {
  if (header.size() < 4) return EXTENT_NEEDS_MORE;
  if (header.substr(0, 3) != "CDF") return EXTENT_UNKNOWN;
  Cursor c{header};
  c.at = 4;
  const char version = header[3];
  if (version == '\x05') {
    c.wide_counts = c.wide_offsets = true;
  } else if (version == '\x02') {
    c.wide_offsets = true;
  } else if (version != '\x01') {
    return EXTENT_UNKNOWN;
  }
  const std::uint64_t records = c.count();

  std::uint64_t dimension_count = 0;
  if (!list_head(c, TAG_DIMENSION, dimension_count)) return EXTENT_UNKNOWN;
  std::vector<std::uint64_t> lengths;
  for (std::uint64_t i = 0; i < dimension_count && !c.short_of_bytes; ++i) {
    c.skip_name();
    lengths.push_back(c.count());
  }
  if (!skip_attributes(c)) return c.short_of_bytes ? EXTENT_NEEDS_MORE : EXTENT_UNKNOWN;

  std::uint64_t variable_count = 0;
  if (!list_head(c, TAG_VARIABLE, variable_count)) {
    return c.short_of_bytes ? EXTENT_NEEDS_MORE : EXTENT_UNKNOWN;
  }
  std::vector<Variable> variables;
  for (std::uint64_t i = 0; i < variable_count && !c.short_of_bytes; ++i) {
    c.skip_name();
    const std::uint64_t dimensions = c.count();
    Variable v;
    std::uint64_t values = 1;
    for (std::uint64_t d = 0; d < dimensions && !c.short_of_bytes; ++d) {
      const std::uint64_t id = c.count();
      if (id >= lengths.size()) return c.short_of_bytes ? EXTENT_NEEDS_MORE : EXTENT_UNKNOWN;
      if (d == 0 && lengths[id] == 0) {
        v.record = true;  // the unlimited dimension, first
        continue;
      }
      if (lengths[id] != 0 && values > UINT64_MAX / lengths[id]) return EXTENT_UNKNOWN;
      values *= lengths[id];
    }
    if (!skip_attributes(c)) return c.short_of_bytes ? EXTENT_NEEDS_MORE : EXTENT_UNKNOWN;
    const std::uint64_t size = type_size(c.number(4));
    c.count();  // the header's own size, which may be rounded; worked out here
    v.begin = c.number(c.wide_offsets ? 8 : 4);
    if (size == 0 || values > UINT64_MAX / size / 2) return EXTENT_UNKNOWN;
    v.bytes = values * size;
    v.padded = (v.bytes + 3) / 4 * 4;
    variables.push_back(v);
  }
  if (c.short_of_bytes) return EXTENT_NEEDS_MORE;

  // A record holds each record variable's values in turn, padded to four
  // bytes, unless there is only one.
  std::uint64_t record_size = 0;
  std::size_t record_variables = 0;
  for (const Variable& v : variables) {
    if (v.record) {
      record_size += v.padded;
      ++record_variables;
    }
  }
  if (record_variables == 1) {
    for (const Variable& v : variables) {
      if (v.record) record_size = v.bytes;
    }
  }
  end = c.at;
  for (const Variable& v : variables) {
    if (v.begin > UINT64_MAX / 2) return EXTENT_UNKNOWN;
    std::uint64_t last = v.begin + v.bytes;
    if (v.record) {
      if (records == STREAMING || records == UINT64_MAX) return EXTENT_UNKNOWN;
      if (records == 0) continue;
      if (record_size != 0 && records - 1 > (UINT64_MAX - v.begin - v.bytes) / record_size) {
        end = UINT64_MAX;  // no file is that long
        return EXTENT_KNOWN;
      }
      last = v.begin + (records - 1) * record_size + v.bytes;
    }
    end = std::max(end, last);
  }
  return EXTENT_KNOWN;
}

}  // namespace tolvane::import::detail
