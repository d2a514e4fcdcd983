#include "history/settings_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace drawbank::history {
namespace {

// The parts of SQLite's file format read here (sqlite.org/fileformat2.html).
constexpr unsigned char kTableLeaf = 0x0D;
constexpr unsigned char kIndexLeaf = 0x0A;  // a table WITHOUT ROWID keeps its rows as an index
constexpr size_t kFileHeader = 100;

unsigned be16(const unsigned char* p) { return static_cast<unsigned>(p[0] << 8 | p[1]); }
std::uint32_t be32(const unsigned char* p) {
  return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
         static_cast<std::uint32_t>(p[2]) << 8 | p[3];
}

// The variable-length integer at p, before end: its length in bytes, 0 when it runs past end.
size_t varint(const unsigned char* p, const unsigned char* end, std::uint64_t& value) {
  value = 0;
  for (size_t i = 0; i < 9; ++i) {
    if (p + i >= end) return 0;
    if (i == 8) {
      value = value << 8 | p[i];
      return 9;
    }
    value = value << 7 | (p[i] & 0x7f);
    if ((p[i] & 0x80) == 0) return i + 1;
  }
  return 0;
}

struct Column {
  std::uint64_t type;
  std::string_view bytes;
  bool isText() const { return type >= 13 && type % 2 == 1; }
};

// The columns of a record; false when its header or lengths do not fit its bytes.
bool recordColumns(std::string_view record, std::vector<Column>& columns) {
  columns.clear();
  const auto* start = reinterpret_cast<const unsigned char*>(record.data());
  const unsigned char* end = start + record.size();
  std::uint64_t headerSize = 0;
  const size_t n = varint(start, end, headerSize);
  if (n == 0 || headerSize < n || headerSize > record.size()) return false;
  const unsigned char* type = start + n;
  const unsigned char* const headerEnd = start + headerSize;
  const unsigned char* body = headerEnd;
  while (type < headerEnd) {
    std::uint64_t t = 0;
    const size_t k = varint(type, headerEnd, t);
    if (k == 0 || t == 10 || t == 11) return false;
    type += k;
    static constexpr size_t kFixed[10] = {0, 1, 2, 3, 4, 6, 8, 8, 0, 0};
    const std::uint64_t length = t < 10 ? kFixed[t] : (t - 12) / 2;
    if (length > static_cast<std::uint64_t>(end - body)) return false;
    columns.push_back({t, {reinterpret_cast<const char*>(body), static_cast<size_t>(length)}});
    body += length;
  }
  return body == end;
}

// An integer column's value; false for any other column.
bool integerOf(const Column& c, std::int64_t& value) {
  if (c.type == 8 || c.type == 9) {
    value = c.type == 9;
    return true;
  }
  if (c.type < 1 || c.type > 6) return false;
  std::uint64_t v = static_cast<unsigned char>(c.bytes[0]) & 0x80 ? ~std::uint64_t{0} : 0;
  for (char b : c.bytes) v = v << 8 | static_cast<unsigned char>(b);
  value = static_cast<std::int64_t>(v);
  return true;
}

// The records of a leaf page of `kind` whose header starts at `at`; false when the page is
// anything else or a record runs on into overflow pages.
bool leafRecords(const std::vector<unsigned char>& page, size_t at, size_t usable, unsigned char kind,
                 std::vector<std::string_view>& records) {
  if (page[at] != kind) return false;
  const size_t cells = be16(&page[at + 3]);
  const size_t pointers = at + 8;
  if (pointers + 2 * cells > usable) return false;
  // The most of a record a page holds before the rest goes to overflow pages.
  const size_t local = kind == kTableLeaf ? usable - 35 : (usable - 12) * 64 / 255 - 23;
  const unsigned char* const end = page.data() + usable;
  for (size_t i = 0; i < cells; ++i) {
    const size_t cell = be16(&page[pointers + 2 * i]);
    if (cell < pointers + 2 * cells || cell >= usable) return false;
    const unsigned char* p = page.data() + cell;
    std::uint64_t size = 0, rowid = 0;
    size_t n = varint(p, end, size);
    if (n == 0) return false;
    p += n;
    if (kind == kTableLeaf) {
      if ((n = varint(p, end, rowid)) == 0) return false;
      p += n;
    }
    if (size > local || size > static_cast<std::uint64_t>(end - p)) return false;
    records.emplace_back(reinterpret_cast<const char*>(p), static_cast<size_t>(size));
  }
  return true;
}

bool readPage(int fd, std::uint32_t number, size_t pageSize, std::vector<unsigned char>& page) {
  page.resize(pageSize);
  const off_t at = static_cast<off_t>(number - 1) * static_cast<off_t>(pageSize);
  return ::pread(fd, page.data(), pageSize, at) == static_cast<ssize_t>(pageSize);
}

class OpenFile {
 public:
  explicit OpenFile(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC)) {}
  ~OpenFile() {
    if (fd_ >= 0) ::close(fd_);
  }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  int fd() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

std::optional<SettingsPage> readSettingsPage(const std::string& path,
                                             std::span<const std::string_view> schema) {
  const OpenFile file(path);
  if (file.fd() < 0) return std::nullopt;
  unsigned char header[kFileHeader];
  if (::pread(file.fd(), header, sizeof header, 0) != static_cast<ssize_t>(sizeof header))
    return std::nullopt;
  if (std::memcmp(header, "SQLite format 3", 16) != 0) return std::nullopt;
  const size_t pageSize = be16(header + 16) == 1 ? 65536 : be16(header + 16);
  if (pageSize < 512 || (pageSize & (pageSize - 1)) != 0) return std::nullopt;
  // Written and read as a rollback journal or a WAL (none beside it: the file holds everything).
  if (header[18] < 1 || header[18] > 2 || header[19] < 1 || header[19] > 2) return std::nullopt;
  const size_t usable = pageSize - header[20];
  if (usable < 480 || header[21] != 64 || header[22] != 32 || header[23] != 32) return std::nullopt;
  const std::uint32_t format = be32(header + 44);
  if (format < 1 || format > 4 || be32(header + 56) != 1) return std::nullopt;  // UTF-8 text
  // Whole pages, as many as the header counts where it counts them (SQLite takes a file shorter
  // than that as damaged).
  struct stat st {};
  const std::uint32_t pages = be32(header + 28);
  if (be32(header + 24) != be32(header + 92) || pages == 0 || ::fstat(file.fd(), &st) != 0 ||
      static_cast<std::uint64_t>(st.st_size) != std::uint64_t{pages} * pageSize)
    return std::nullopt;
  SettingsPage read;
  read.version = static_cast<std::int32_t>(be32(header + 60));

  // The tables, in page 1: exactly those of `schema`, each once.
  std::vector<unsigned char> page;
  std::vector<std::string_view> records;
  std::vector<Column> columns;
  if (!readPage(file.fd(), 1, pageSize, page) ||
      !leafRecords(page, kFileHeader, usable, kTableLeaf, records) || records.size() != schema.size())
    return std::nullopt;
  std::vector<bool> seen(schema.size(), false);
  std::int64_t settingsRoot = 0;
  for (std::string_view record : records) {
    if (!recordColumns(record, columns) || columns.size() != 5) return std::nullopt;
    std::int64_t root = 0;
    const Column &type = columns[0], &name = columns[1], &table = columns[2], &sql = columns[4];
    if (!type.isText() || type.bytes != "table" || !name.isText() || !table.isText() ||
        table.bytes != name.bytes || !integerOf(columns[3], root) || root < 2 || root > pages ||
        !sql.isText())
      return std::nullopt;
    size_t i = 0;
    while (i < schema.size() && schema[i] != sql.bytes) ++i;
    if (i == schema.size() || seen[i] ||
        !sql.bytes.starts_with("CREATE TABLE " + std::string(name.bytes) + " "))
      return std::nullopt;
    seen[i] = true;
    if (name.bytes == "settings") settingsRoot = root;
  }
  if (settingsRoot == 0) return std::nullopt;

  // Its rows, key and value, in one leaf page.
  records.clear();
  if (!readPage(file.fd(), static_cast<std::uint32_t>(settingsRoot), pageSize, page) ||
      !leafRecords(page, 0, usable, kIndexLeaf, records))
    return std::nullopt;
  for (std::string_view record : records) {
    if (!recordColumns(record, columns) || columns.size() != 2 || !columns[0].isText() ||
        !columns[1].isText())
      return std::nullopt;
    if (!read.settings.emplace(std::string(columns[0].bytes), std::string(columns[1].bytes)).second)
      return std::nullopt;
  }
  return read;
}

}  // namespace drawbank::history
